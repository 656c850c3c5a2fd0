package org.tendwell.app;

import java.awt.image.BufferedImage;
import java.awt.image.Raster;
import java.io.File;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.List;
import javax.imageio.ImageIO;

/**
 * A host on the desktop JVM that runs the game the way the phone's host
 * does, through the native entry points only, on a render thread of its own:
 * it plays a replay script's touches and keys into the game frame by frame
 * (1/60 s each, timed as the headless replay times them) and compares the
 * last frame with a picture of the headless replay's last frame.
 *
 * <pre>
 * DesktopHost --script FILE --expect PNG --writable DIR
 *             [--seed N] [--size WxH] [--assets DIR]
 *             [--pause-at FRAME --pause-frames COUNT] [--low-memory-at FRAME]
 *             [--foreign-thread-check]
 * </pre>
 *
 * Exit code 0 when every check holds, 1 when one fails, 2 for bad usage.
 */
public final class DesktopHost {
    private static final float FRAME_SECONDS = 1.0f / 60;
    private static final int FRAMES_PER_SECOND = 60;
    private static final int POINTER = 0;

    /** A check that did not hold. */
    static final class CheckFailed extends Exception {
        private static final long serialVersionUID = 1L;

        CheckFailed(String message) { super(message); }
    }

    private static final class Options {
        String script;
        String expect;
        String writable;
        String assets;
        long seed = 1;
        int width = 768;
        int height = 1024;
        int pauseAt = -1;
        int pauseFrames = 0;
        int lowMemoryAt = -1;
        boolean foreignThreadCheck;
    }

    private final Options options;
    private final ByteBuffer pixels;
    private final float scaleX;
    private final float scaleY;
    private final float designHeight;
    private int frames;
    private byte[] pausedFrame;
    private int framesSinceResume = -1;

    private DesktopHost(Options options) {
        this.options = options;
        pixels = ByteBuffer.allocateDirect(options.width * options.height * 4);
        // The game's design area: portrait 768 x 1024, landscape 1024 x 768.
        float designWidth = options.width < options.height ? 768 : 1024;
        designHeight = options.width > options.height ? 768 : 1024;
        scaleX = options.width / designWidth;
        scaleY = options.height / designHeight;
    }

    private void start() throws CheckFailed {
        HostActivity.nativeInit();
        GameNative.nativeSetRandomSeed(options.seed);
        if (!GameNative.nativeSetWritableDirectory(options.writable)) {
            throw new CheckFailed("the writable directory was refused");
        }
        if (options.assets != null && !GameNative.nativeAddAssetFolder(options.assets)) {
            throw new CheckFailed("the asset folder was refused");
        }
        if (!GameNative.nativeSurfaceCreated(options.width, options.height)) {
            throw new CheckFailed("the game did not launch");
        }
    }

    private void frame() throws CheckFailed {
        if (!GameNative.nativeStepFrame(FRAME_SECONDS, pixels, options.width, options.height)) {
            throw new CheckFailed("frame " + (frames + 1) + " was not drawn");
        }
        ++frames;
        if (framesSinceResume >= 0) {
            ++framesSinceResume;
            if (!Arrays.equals(snapshot(), pausedFrame)) {
                System.out.println("resumed: the frame moved " + framesSinceResume
                                   + " frame(s) after the resume");
                framesSinceResume = -1;
                pausedFrame = null;
            }
        }
        if (frames == options.pauseAt) {
            pauseHere();
        }
        if (frames == options.lowMemoryAt) {
            GameNative.nativeLowMemory();
            System.out.println("low memory at frame " + frames);
        }
    }

    private void frames(int count) throws CheckFailed {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }

    /** Paused, every frame the host steps shows the frame from before the pause. */
    private void pauseHere() throws CheckFailed {
        pausedFrame = snapshot();
        GameNative.nativePause();
        for (int i = 1; i <= options.pauseFrames; ++i) {
            if (!GameNative.nativeStepFrame(FRAME_SECONDS, pixels, options.width, options.height)) {
                throw new CheckFailed("paused frame " + i + " was not drawn");
            }
            if (!Arrays.equals(snapshot(), pausedFrame)) {
                throw new CheckFailed("the frame moved " + i + " frame(s) into the pause");
            }
        }
        GameNative.nativeResume();
        System.out.println("paused at frame " + frames + ": still for " + options.pauseFrames
                           + " frames");
        framesSinceResume = 0;
    }

    private byte[] snapshot() {
        byte[] copy = new byte[pixels.capacity()];
        pixels.get(0, copy);
        return copy;
    }

    private void touch(ReplayScript.Kind kind, float x, float y) {
        float viewX = x * scaleX;
        float viewY = (designHeight - y) * scaleY;
        switch (kind) {
            case DOWN: GameNative.nativeTouchDown(POINTER, viewX, viewY); break;
            case MOVE: GameNative.nativeTouchMove(POINTER, viewX, viewY); break;
            default: GameNative.nativeTouchUp(POINTER, viewX, viewY); break;
        }
    }

    private static int framesIn(float seconds) {
        return (int) Math.round((double) seconds * FRAMES_PER_SECOND);
    }

    /** Down, one frame, the moves spread over the drag's frames, up, one frame. */
    private void drag(float[] n) throws CheckFailed {
        touch(ReplayScript.Kind.DOWN, n[0], n[1]);
        frame();
        int steps = (int) n[4];
        int total = framesIn(n[5]);
        int done = 0;
        for (int step = 1; step <= steps; ++step) {
            float fraction = (float) step / (float) steps;
            touch(ReplayScript.Kind.MOVE, n[0] + (n[2] - n[0]) * fraction,
                  n[1] + (n[3] - n[1]) * fraction);
            int due = (int) ((long) total * step / steps);
            frames(due - done);
            done = due;
        }
        touch(ReplayScript.Kind.UP, n[2], n[3]);
        frame();
    }

    private void play(List<ReplayScript.Command> commands) throws CheckFailed {
        // The first scene becomes current in the first frame.
        frame();
        if (options.foreignThreadCheck) {
            foreignThreadCheck();
        }
        for (ReplayScript.Command command : commands) {
            float[] n = command.numbers;
            switch (command.kind) {
                case WAIT: frames(framesIn(n[0])); break;
                case TAP:
                    touch(ReplayScript.Kind.DOWN, n[0], n[1]);
                    frame();
                    touch(ReplayScript.Kind.UP, n[0], n[1]);
                    frame();
                    break;
                case DOWN:
                case MOVE:
                case UP: touch(command.kind, n[0], n[1]); break;
                case DRAG: drag(n); break;
                case BACK_KEY:
                    GameNative.nativeBackKey();
                    frame();
                    break;
                case BACKGROUND: GameNative.nativePause(); break;
                case FOREGROUND: GameNative.nativeResume(); break;
                default: break;  // shots and expectations belong to the headless replay
            }
        }
    }

    /**
     * The back key on the title asks for the exit dialog at once; sent from
     * a thread other than the render thread it must be refused.
     */
    private void foreignThreadCheck() throws CheckFailed {
        Thread other = new Thread(GameNative::nativeBackKey, "not-the-render-thread");
        other.start();
        try {
            other.join();
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
            throw new CheckFailed("interrupted");
        }
        if (HostActivity.calls().contains("showExitDialog")) {
            throw new CheckFailed("a back key from another thread reached the game");
        }
        System.out.println("foreign thread: refused");
    }

    /** The last frame against the headless replay's picture of its last frame. */
    private void compareWith(String expectPath) throws CheckFailed, IOException {
        BufferedImage expected = ImageIO.read(new File(expectPath));
        if (expected == null) {
            throw new CheckFailed("cannot read " + expectPath);
        }
        if (expected.getWidth() != options.width || expected.getHeight() != options.height) {
            throw new CheckFailed("the headless frame is " + expected.getWidth() + "x"
                                  + expected.getHeight());
        }
        Raster raster = expected.getRaster();
        if (raster.getNumBands() != 4) {
            throw new CheckFailed("the headless frame has no alpha channel");
        }
        int[] want = new int[4];
        int[] got = new int[4];
        int differing = 0;
        String first = null;
        for (int y = 0; y < options.height; ++y) {
            for (int x = 0; x < options.width; ++x) {
                raster.getPixel(x, y, want);
                straightPixel(x, y, got);
                if (!Arrays.equals(want, got)) {
                    if (first == null) {
                        first = "(" + x + "," + y + ") is " + Arrays.toString(got) + ", headless "
                                + Arrays.toString(want);
                    }
                    ++differing;
                }
            }
        }
        if (differing > 0) {
            throw new CheckFailed(differing + " pixels differ from the headless frame; the first "
                                  + first);
        }
        System.out.println("last frame identical to the headless replay's after " + frames
                           + " frames");
    }

    // The picture stores straight colour; un-premultiplied as the picture writer does.
    private void straightPixel(int x, int y, int[] out) {
        int at = (y * options.width + x) * 4;
        int alpha = pixels.get(at + 3) & 0xff;
        for (int c = 0; c < 3; ++c) {
            int value = pixels.get(at + c) & 0xff;
            out[c] = alpha == 0 ? 0 : Math.min((value * 255 + alpha / 2) / alpha, 255);
        }
        out[3] = alpha;
    }

    private static Options parse(String[] arguments) {
        Options options = new Options();
        for (int i = 0; i < arguments.length; ++i) {
            String name = arguments[i];
            if (name.equals("--foreign-thread-check")) {
                options.foreignThreadCheck = true;
                continue;
            }
            if (i + 1 >= arguments.length) {
                return null;
            }
            String value = arguments[++i];
            switch (name) {
                case "--script": options.script = value; break;
                case "--expect": options.expect = value; break;
                case "--writable": options.writable = value; break;
                case "--assets": options.assets = value; break;
                case "--seed": options.seed = Long.parseLong(value); break;
                case "--pause-at": options.pauseAt = Integer.parseInt(value); break;
                case "--pause-frames": options.pauseFrames = Integer.parseInt(value); break;
                case "--low-memory-at": options.lowMemoryAt = Integer.parseInt(value); break;
                case "--size": {
                    String[] parts = value.split("x");
                    if (parts.length != 2) {
                        return null;
                    }
                    options.width = Integer.parseInt(parts[0]);
                    options.height = Integer.parseInt(parts[1]);
                    break;
                }
                default: return null;
            }
        }
        boolean complete = options.script != null && options.expect != null
                           && options.writable != null && options.width > 0 && options.height > 0;
        return complete ? options : null;
    }

    public static void main(String[] arguments) throws Exception {
        Options parsed;
        try {
            parsed = parse(arguments);
        } catch (NumberFormatException notANumber) {
            parsed = null;
        }
        final Options options = parsed;
        if (options == null) {
            System.err.println("usage: DesktopHost --script FILE --expect PNG --writable DIR"
                               + " [--seed N] [--size WxH] [--assets DIR] [--pause-at FRAME"
                               + " --pause-frames COUNT] [--low-memory-at FRAME]"
                               + " [--foreign-thread-check]");
            System.exit(2);
            return;
        }
        List<ReplayScript.Command> commands;
        try {
            String text = Files.readString(Path.of(options.script), StandardCharsets.UTF_8);
            commands = ReplayScript.parse(text);
        } catch (IOException | ReplayScript.MalformedScript unreadable) {
            System.err.println("DesktopHost: " + options.script + ": " + unreadable.getMessage());
            System.exit(2);
            return;
        }
        System.loadLibrary("tendwell_native");
        DesktopHost host = new DesktopHost(options);
        String[] failure = new String[1];
        // Every call into the game comes from this one thread, as on the phone.
        Thread render = new Thread(() -> {
            try {
                host.start();
                host.play(commands);
                if (host.pausedFrame != null) {
                    throw new CheckFailed("nothing moved after the resume");
                }
                host.compareWith(options.expect);
            } catch (CheckFailed | IOException failed) {
                failure[0] = failed.getMessage();
            }
        }, "render");
        render.start();
        render.join();
        if (failure[0] != null) {
            System.out.println("FAILED: " + failure[0]);
            System.exit(1);
        }
    }
}
