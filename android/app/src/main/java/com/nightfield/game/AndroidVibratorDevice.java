package com.nightfield.game;

import android.content.Context;
import android.os.Build;
import android.os.VibrationEffect;
import android.os.Vibrator;
import android.util.Log;

import com.nightfield.host.HostVibrator;

/** The system's vibrator service behind {@link HostVibrator.Device}. */
final class AndroidVibratorDevice implements HostVibrator.Device {
    private final Vibrator vibrator;

    private AndroidVibratorDevice(Vibrator v) {
        vibrator = v;
    }

    /** The device's vibrator, or null when it has none or the service cannot be had (logged). */
    static HostVibrator.Device of(Context context) {
        try {
            Vibrator v = (Vibrator) context.getSystemService(Context.VIBRATOR_SERVICE);
            return v != null && v.hasVibrator() ? new AndroidVibratorDevice(v) : null;
        } catch (RuntimeException e) {
            Log.e("Nightfield", "no vibrator service: " + e.getMessage());
            return null;
        }
    }

    @Override
    public void vibrateOneShot(long milliseconds, int amplitude) {
        if (Build.VERSION.SDK_INT >= 26) vibrator.vibrate(VibrationEffect.createOneShot(milliseconds, amplitude));
        else vibrateLegacy(milliseconds);
    }

    @Override
    @SuppressWarnings("deprecation")
    public void vibrateLegacy(long milliseconds) {
        vibrator.vibrate(milliseconds);
    }
}
