package org.tendwell.app;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.Intent;
import android.net.Uri;
import android.os.Bundle;
import android.provider.MediaStore;
import android.util.Log;
import android.view.MotionEvent;
import android.view.SurfaceHolder;
import android.view.SurfaceView;
import android.view.View;
import java.io.File;
import java.io.FileNotFoundException;

/**
 * The phone's host activity: owns the window surface and the input, runs the
 * game on its render thread and serves the game's requests (advertisement,
 * share dialog, gallery, exit dialog) through its static methods.
 */
public final class HostActivity extends Activity implements SurfaceHolder.Callback {
    private static final String TAG = "tendwell";
    /** The picture the game writes into its writable directory before a share or save. */
    private static final String SAVED_PICTURE = "Image_Save.png";

    private static volatile HostActivity current;

    private RenderThread render;

    static {
        System.loadLibrary("tendwell_native");
    }

    static native void nativeInit();

    static native boolean nativeUsePackageAssets(Object assetManager);

    static native boolean nativeStepFrameToSurface(float seconds, Object surface);

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        current = this;
        SurfaceView view = new SurfaceView(this);
        view.getHolder().addCallback(this);
        view.setOnTouchListener(this::onTouch);
        setContentView(view);
        render = new RenderThread(getFilesDir().getAbsolutePath(), getAssets());
        render.start();
    }

    @Override
    protected void onPause() {
        super.onPause();
        render.setPaused(true);
    }

    @Override
    protected void onResume() {
        super.onResume();
        render.setPaused(false);
    }

    @Override
    protected void onDestroy() {
        render.quit();
        if (current == this) {
            current = null;
        }
        super.onDestroy();
    }

    @Override
    public void onLowMemory() {
        super.onLowMemory();
        render.post(GameNative::nativeLowMemory);
    }

    @Override
    public void onTrimMemory(int level) {
        super.onTrimMemory(level);
        render.post(GameNative::nativeLowMemory);
    }

    /** The game decides what back means; leaving goes through its exit dialog. */
    @Override
    public void onBackPressed() {
        render.post(GameNative::nativeBackKey);
    }

    @Override
    public void surfaceCreated(SurfaceHolder holder) {}

    @Override
    public void surfaceChanged(SurfaceHolder holder, int format, int width, int height) {
        render.setSurface(holder.getSurface(), width, height);
    }

    @Override
    public void surfaceDestroyed(SurfaceHolder holder) {
        // Returns only once the render thread has let go of the surface.
        render.setSurface(null, 0, 0);
    }

    private boolean onTouch(View view, MotionEvent event) {
        int action = event.getActionMasked();
        switch (action) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP: {
                int index = event.getActionIndex();
                int id = event.getPointerId(index);
                float x = event.getX(index);
                float y = event.getY(index);
                boolean down =
                    action == MotionEvent.ACTION_DOWN || action == MotionEvent.ACTION_POINTER_DOWN;
                render.post(down ? () -> GameNative.nativeTouchDown(id, x, y)
                                 : () -> GameNative.nativeTouchUp(id, x, y));
                return true;
            }
            case MotionEvent.ACTION_MOVE:
            case MotionEvent.ACTION_CANCEL:
                for (int index = 0; index < event.getPointerCount(); ++index) {
                    int id = event.getPointerId(index);
                    float x = event.getX(index);
                    float y = event.getY(index);
                    render.post(action == MotionEvent.ACTION_MOVE
                                    ? () -> GameNative.nativeTouchMove(id, x, y)
                                    : () -> GameNative.nativeTouchCancel(id, x, y));
                }
                return true;
            default:
                return false;
        }
    }

    // The game's requests arrive on the render thread and must return at once.

    /** No advertisement network is part of this app. */
    public static void showFullAd() {}

    public static void showExitDialog() {
        HostActivity activity = current;
        if (activity == null) {
            return;
        }
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
                                         .setMessage("Leave the hospital?")
                                         .setPositiveButton("Yes", (dialog, which) -> activity.finish())
                                         .setNegativeButton("No", null)
                                         .show());
    }

    public static void ShowShareDailog() {
        HostActivity activity = current;
        if (activity == null) {
            return;
        }
        activity.runOnUiThread(() -> {
            String stored = activity.storeSavedPicture();
            if (stored == null) {
                return;
            }
            Intent share = new Intent(Intent.ACTION_SEND)
                               .setType("image/png")
                               .putExtra(Intent.EXTRA_STREAM, Uri.parse(stored))
                               .addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
            activity.startActivity(Intent.createChooser(share, "Share"));
        });
    }

    public static void SaveImageToAlbum() {
        HostActivity activity = current;
        if (activity != null) {
            activity.runOnUiThread(activity::storeSavedPicture);
        }
    }

    /** Copies the game's saved picture into the gallery; its address there, or null. */
    private String storeSavedPicture() {
        File picture = new File(getFilesDir(), SAVED_PICTURE);
        try {
            return MediaStore.Images.Media.insertImage(getContentResolver(),
                                                       picture.getAbsolutePath(), "Tendwell",
                                                       null);
        } catch (FileNotFoundException missing) {
            Log.w(TAG, "no saved picture to store: " + missing.getMessage());
            return null;
        }
    }
}
