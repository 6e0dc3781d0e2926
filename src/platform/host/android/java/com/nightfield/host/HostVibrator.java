package com.nightfield.host;

/**
 * The platform's vibrator call for {@link GameHost#vibrate}. From API level 26 a one-shot effect with
 * its amplitude; below it the old call, which has only a duration. Without a vibrator (none on the
 * device, or the service could not be had) every vibration answers false. A platform call that throws
 * answers false too: a vibration is never worth stopping the game for.
 */
public final class HostVibrator {
    /** The first API level with one-shot effects and amplitudes. */
    public static final int ONE_SHOT_API_LEVEL = 26;

    /** The device's vibrator as the platform offers it (an adapter over the system service). */
    public interface Device {
        /** {@code VibrationEffect.createOneShot(milliseconds, amplitude)} passed to {@code vibrate}. */
        void vibrateOneShot(long milliseconds, int amplitude);

        /** The pre-26 {@code vibrate(milliseconds)}. */
        void vibrateLegacy(long milliseconds);
    }

    private final int apiLevel;
    private final Device device;

    /**
     * @param apiLevel the platform's API level ({@code Build.VERSION.SDK_INT} on a phone)
     * @param device the vibrator, or null when the device has none
     */
    public HostVibrator(int apiLevel, Device device) {
        this.apiLevel = apiLevel;
        this.device = device;
    }

    public boolean vibrate(long milliseconds, int amplitude) {
        if (device == null || milliseconds <= 0) return false;
        // The platform rejects amplitudes outside 1..255 with an exception; the game sends 1..255, but
        // the bounds are the platform's, so they are kept here too.
        final int a = Math.max(1, Math.min(255, amplitude));
        try {
            if (apiLevel >= ONE_SHOT_API_LEVEL) device.vibrateOneShot(milliseconds, a);
            else device.vibrateLegacy(milliseconds);
            return true;
        } catch (RuntimeException e) {
            return false;
        }
    }
}
