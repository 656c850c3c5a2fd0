package org.tendwell.app;

import java.util.ArrayList;
import java.util.List;

/**
 * A stand-in for the host activity on a desktop JVM: it offers the four
 * static methods the game asks for and records each call, loads the native
 * library, starts it through its entry point and has it send requests.
 * Prints what the native side could deliver and what arrived here.
 */
public final class HostActivity {
    private static final List<String> calls = new ArrayList<>();

    private HostActivity() {}

    /** The requests that arrived so far, oldest first. */
    static List<String> calls() { return new ArrayList<>(calls); }

    public static void showFullAd() { calls.add("showFullAd"); }

    public static void ShowShareDailog() { calls.add("ShowShareDailog"); }

    public static void SaveImageToAlbum() { calls.add("SaveImageToAlbum"); }

    public static void showExitDialog() { calls.add("showExitDialog"); }

    /** A host method that fails: the native side must clear the exception. */
    public static void throwingRequest() {
        calls.add("throwingRequest");
        throw new IllegalStateException("the host failed on purpose");
    }

    /** The native entry point; the desktop host starts the game through it too. */
    static native void nativeInit();

    private static native String nativeIssueTestRequests();

    public static void main(String[] arguments) {
        System.loadLibrary("tendwell_native");
        nativeInit();
        String delivered = nativeIssueTestRequests();
        // Reaching this line means no exception escaped the native side.
        System.out.println("delivered: " + delivered);
        System.out.println("arrived: " + String.join(",", calls));
    }
}
