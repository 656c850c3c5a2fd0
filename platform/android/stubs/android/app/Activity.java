package android.app;

import android.content.ContentResolver;
import android.content.Context;
import android.content.Intent;
import android.content.res.AssetManager;
import android.os.Bundle;
import android.view.View;
import java.io.File;

public class Activity extends Context {
    protected void onCreate(Bundle savedInstanceState) { throw new RuntimeException("stub"); }

    protected void onPause() { throw new RuntimeException("stub"); }

    protected void onResume() { throw new RuntimeException("stub"); }

    protected void onDestroy() { throw new RuntimeException("stub"); }

    public void onLowMemory() { throw new RuntimeException("stub"); }

    public void onTrimMemory(int level) { throw new RuntimeException("stub"); }

    public void onBackPressed() { throw new RuntimeException("stub"); }

    public void setContentView(View view) { throw new RuntimeException("stub"); }

    public final void runOnUiThread(Runnable action) { throw new RuntimeException("stub"); }

    public void finish() { throw new RuntimeException("stub"); }

    @Override
    public AssetManager getAssets() { throw new RuntimeException("stub"); }

    @Override
    public ContentResolver getContentResolver() { throw new RuntimeException("stub"); }

    @Override
    public File getFilesDir() { throw new RuntimeException("stub"); }

    @Override
    public void startActivity(Intent intent) { throw new RuntimeException("stub"); }
}
