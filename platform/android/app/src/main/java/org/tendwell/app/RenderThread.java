package org.tendwell.app;

import android.view.Surface;
import java.util.concurrent.ConcurrentLinkedQueue;

/**
 * The one thread the game runs on. It starts the game, then loops: the
 * calls the activity posted (touches, keys, memory), then one frame into the
 * window surface, about sixty times a second. While paused or without a
 * surface no frame is stepped, so the game's time stands still.
 */
final class RenderThread extends Thread {
    private static final long FRAME_NANOS = 1_000_000_000L / 60;

    private final String writableDirectory;
    private final Object assetManager;
    private final ConcurrentLinkedQueue<Runnable> calls = new ConcurrentLinkedQueue<>();
    private final Object lock = new Object();
    // Guarded by lock.
    private Surface surface;
    private int surfaceWidth;
    private int surfaceHeight;
    private boolean surfaceChanged;
    private boolean paused;
    private boolean gamePaused;
    private boolean quitting;

    RenderThread(String writableDirectory, Object assetManager) {
        super("render");
        this.writableDirectory = writableDirectory;
        this.assetManager = assetManager;
    }

    /** Runs `call` on this thread before the next frame. */
    void post(Runnable call) {
        calls.add(call);
    }

    void setPaused(boolean paused) {
        synchronized (lock) {
            this.paused = paused;
            lock.notifyAll();
        }
    }

    void quit() {
        synchronized (lock) {
            quitting = true;
            lock.notifyAll();
        }
    }

    /** A new surface (or none); returns once this thread no longer draws into the old one. */
    void setSurface(Surface surface, int width, int height) {
        synchronized (lock) {
            this.surface = surface;
            surfaceWidth = width;
            surfaceHeight = height;
            surfaceChanged = true;
            lock.notifyAll();
            while (surfaceChanged && !quitting && isAlive()) {
                try {
                    lock.wait();
                } catch (InterruptedException interrupted) {
                    Thread.currentThread().interrupt();
                    return;
                }
            }
        }
    }

    @Override
    public void run() {
        HostActivity.nativeInit();
        GameNative.nativeSetWritableDirectory(writableDirectory);
        HostActivity.nativeUsePackageAssets(assetManager);
        boolean launched = false;
        long last = System.nanoTime();
        while (true) {
            Surface target;
            boolean pauseNow;
            synchronized (lock) {
                if (quitting) {
                    return;
                }
                if (surfaceChanged) {
                    if (surface != null && launched) {
                        GameNative.nativeSurfaceChanged(surfaceWidth, surfaceHeight);
                    } else if (surface != null) {
                        launched = GameNative.nativeSurfaceCreated(surfaceWidth, surfaceHeight);
                    }
                    surfaceChanged = false;
                    lock.notifyAll();
                }
                target = surface;
                pauseNow = paused;
            }
            if (pauseNow != gamePaused) {
                if (pauseNow) {
                    GameNative.nativePause();
                } else {
                    GameNative.nativeResume();
                }
                gamePaused = pauseNow;
            }
            for (Runnable call = calls.poll(); call != null; call = calls.poll()) {
                call.run();
            }
            long now = System.nanoTime();
            if (launched && target != null && !gamePaused) {
                HostActivity.nativeStepFrameToSurface((now - last) / 1e9f, target);
            }
            last = now;
            waitForNextFrame(now);
        }
    }

    private void waitForNextFrame(long frameStart) {
        synchronized (lock) {
            long left = frameStart + FRAME_NANOS - System.nanoTime();
            while (left > 0 && !quitting && !surfaceChanged) {
                try {
                    lock.wait(left / 1_000_000, (int) (left % 1_000_000));
                } catch (InterruptedException interrupted) {
                    quitting = true;
                    return;
                }
                left = frameStart + FRAME_NANOS - System.nanoTime();
            }
        }
    }
}
