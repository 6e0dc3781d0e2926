package com.nightfield.host;

/**
 * The game's end of the host bridge, implemented in its native library.
 *
 * <p>The library installs itself when it is loaded ({@code System.loadLibrary}); from then on the host
 * names the object that receives the game's commands with {@link #attach} and hands the game its
 * answers and requests with {@link #deliver}.
 */
public final class NightfieldHost {
    private NightfieldHost() {}

    /**
     * Names the object whose {@code void <command>(String parameter)} methods receive the game's
     * commands, usually the activity (a {@link GameHost}). Held until replaced; {@code null} detaches,
     * and the game's commands are then dropped. Any thread.
     */
    public static native void attach(Object host);

    /**
     * A message for the game: the name of the message and its one text payload. Any thread; the game
     * handles it on its own main thread at the start of a later frame, in the order delivered.
     *
     * @return false when the game rejected the message (a name that is not a plain identifier of at most
     *     64 characters, a payload that is too large, or too many messages waiting); the reason is in the
     *     game's log
     */
    public static native boolean deliver(String method, String payload);
}
