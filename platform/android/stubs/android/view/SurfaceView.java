package android.view;

import android.content.Context;

public class SurfaceView extends View {
    public SurfaceView(Context context) { throw new RuntimeException("stub"); }

    public SurfaceHolder getHolder() { throw new RuntimeException("stub"); }
}
