package org.tendwell.app;

import java.nio.ByteBuffer;

/**
 * The game's native entry points, shared by every host. The host loads the
 * library, calls its host activity's nativeInit and from then on calls all of
 * these on one thread, its render thread (the thread that called nativeInit);
 * a call from another thread is refused and changes nothing.
 */
public final class GameNative {
    private GameNative() {}

    /** Where the game writes (settings, the saved picture); before the surface. */
    public static native boolean nativeSetWritableDirectory(String path);

    /** Asset files from a folder, behind those of earlier folders. */
    public static native boolean nativeAddAssetFolder(String path);

    /** Random numbers from a fixed seed, so that a run can be repeated. */
    public static native void nativeSetRandomSeed(long seed);

    /** The surface exists, in pixels; the first call launches the game. */
    public static native boolean nativeSurfaceCreated(int width, int height);

    /** The surface has a new size in pixels. */
    public static native boolean nativeSurfaceChanged(int width, int height);

    /**
     * Runs one frame of the given seconds (none pass while paused) and draws
     * it into a direct buffer of width x height RGBA pixels (premultiplied,
     * top row first). False, with the buffer untouched, before the launch or
     * for a buffer that is not direct or too small.
     */
    public static native boolean nativeStepFrame(float seconds, ByteBuffer pixels, int width,
                                                 int height);

    /** Touches in surface pixels, origin at the top left, by pointer id. */
    public static native void nativeTouchDown(int pointerId, float x, float y);

    public static native void nativeTouchMove(int pointerId, float x, float y);

    public static native void nativeTouchUp(int pointerId, float x, float y);

    public static native void nativeTouchCancel(int pointerId, float x, float y);

    /** The back key, pressed and released. */
    public static native void nativeBackKey();

    /** The host went to the background: the game's time and sounds stop. */
    public static native void nativePause();

    /** The host is in the foreground again: the game goes on from where it stopped. */
    public static native void nativeResume();

    /** The system is short of memory: the game drops the pictures nothing shows. */
    public static native void nativeLowMemory();
}
