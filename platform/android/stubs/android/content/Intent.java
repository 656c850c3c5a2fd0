package android.content;

import android.os.Parcelable;

public class Intent {
    public static final String ACTION_SEND = "android.intent.action.SEND";
    public static final String EXTRA_STREAM = "android.intent.extra.STREAM";
    public static final int FLAG_GRANT_READ_URI_PERMISSION = 1;

    public Intent(String action) { throw new RuntimeException("stub"); }

    public Intent setType(String type) { throw new RuntimeException("stub"); }

    public Intent putExtra(String name, Parcelable value) { throw new RuntimeException("stub"); }

    public Intent addFlags(int flags) { throw new RuntimeException("stub"); }

    public static Intent createChooser(Intent target, CharSequence title) {
        throw new RuntimeException("stub");
    }
}
