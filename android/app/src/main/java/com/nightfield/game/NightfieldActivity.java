package com.nightfield.game;

import android.content.Intent;
import android.content.pm.ShortcutInfo;
import android.content.pm.ShortcutManager;
import android.graphics.drawable.Icon;
import android.os.Build;
import android.os.Bundle;
import android.os.Handler;
import android.os.Looper;
import android.system.ErrnoException;
import android.system.Os;
import android.util.Log;
import android.widget.Toast;

import com.nightfield.host.GameHost;
import com.nightfield.host.HostVibrator;
import com.nightfield.host.NightfieldHost;

import org.libsdl.app.SDLActivity;

import java.io.File;
import java.io.IOException;

/**
 * The phone's host of the game: SDL's activity runs the game's native library, and this class answers
 * the game's commands (the same {@link GameHost} the desktop JVM test plays). It has no advertising
 * provider of its own: rewarded videos answer that none could be shown, and native ads get no answer,
 * which the game treats as an ad that did not load. A publisher's build puts its provider's calls in
 * the advertisement methods below.
 */
public final class NightfieldActivity extends SDLActivity implements GameHost {
    private static final String TAG = "Nightfield";
    private static final String EXTRA_FROM_SHORTCUT = "com.nightfield.game.FROM_SHORTCUT";

    private final Handler ui = new Handler(Looper.getMainLooper());
    private HostVibrator vibrator;
    private File assets;

    @Override
    protected String[] getLibraries() {
        // The game's library holds SDL2 and the rest linked in (jni/CMakeLists.txt); the C++ runtime is shared.
        return new String[] {"c++_shared", "main"};
    }

    @Override
    protected String[] getArguments() {
        File data = new File(getFilesDir(), "data");
        // GLES 3 (the shaders' ES form), the player's data in the app's own storage, the packed font.
        return new String[] {"--gl", "es", "--data-dir", data.getPath(),
                             "--font", new File(assets, "fonts/wqy-microhei.ttc").getPath()};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        try {
            assets = AssetUnpacker.unpack(this);
            // The game looks for its assets where these say (its desktop defaults are build folders).
            Os.setenv("NIGHTFIELD_ASSETS", new File(assets, "source").getPath(), true);
            Os.setenv("NIGHTFIELD_BUILD_ASSETS", new File(assets, "build").getPath(), true);
        } catch (IOException | ErrnoException e) {
            Log.e(TAG, "the game's assets could not be unpacked", e);
        }
        vibrator = new HostVibrator(Build.VERSION.SDK_INT, AndroidVibratorDevice.of(this));
        // Loads the game's library (its JNI_OnLoad installs the host transport); the game's own thread
        // starts later, with the surface, so the host below is attached before its first command.
        super.onCreate(savedInstanceState);
        NightfieldHost.attach(this);
    }

    @Override
    protected void onDestroy() {
        NightfieldHost.attach(null);
        super.onDestroy();
    }

    private void onUi(Runnable r) {
        ui.post(r);
    }

    private void toast(String text) {
        if (text == null || text.isEmpty()) return;
        onUi(() -> Toast.makeText(this, text, Toast.LENGTH_SHORT).show());
    }

    // ---- start-up and the account

    @Override public void onReady(String p) { Log.i(TAG, "the game is ready"); }
    @Override public void onInit(String p) {}
    @Override public void onEnterGame(String p) {}

    @Override
    public void onChannelInfo(String p) {
        // This build is its own channel: the game's defaults, on Android.
        NightfieldHost.deliver("callChannel", "{\"channelName\":\"other\",\"platform\":\"Android\"}");
    }

    @Override public void onLogout(String p) {}
    @Override public void onAbPath(String p) { NightfieldHost.deliver("callAbPath", "[]"); }
    @Override public void onReqOperate(String p) {}
    @Override public void onShowSideCardView(String p) {}

    // ---- advertisements (no provider in this build)

    private void noVideo() {
        NightfieldHost.deliver("callFail", getString(R.string.no_ads));
    }

    @Override public void ADShowVideo(String p) { noVideo(); }
    @Override public void TestADShowVideo(String p) { noVideo(); }
    @Override public void ADInterstitial(String p) {}
    @Override public void TestADInterstitial(String p) {}
    @Override public void ADShowNative(String p) {}
    @Override public void TestADShowNative(String p) {}
    @Override public void ADShowNativeNt(String p) {}
    @Override public void showIconNavtive(String p) {}
    @Override public void ADHideNative(String p) { NightfieldHost.deliver("hideNavite", ""); }
    @Override public void ADShowMoreExciting(String p) {}

    @Override
    public void CustomizeImg(String p) {
        NightfieldHost.deliver("callImgArr", p + "_JCL_");  // the game's own pictures
    }

    // ---- notices, privacy policy, quitting

    @Override public void ADShowAlert(String p) { toast(p); }
    @Override public void ADShowTost(String p) { toast(p); }
    @Override public void YinSiZhengCe(String p) { NightfieldHost.deliver("OpenPrivacyPolicy", ""); }
    @Override public void YinSiZhengCeVal(String p) { NightfieldHost.deliver("callYSVal", ""); }  // the game's own text
    @Override public void ADShowQuit(String p) { onUi(this::finish); }

    // ---- desktop shortcuts

    private boolean shortcutInstalled() {
        if (Build.VERSION.SDK_INT < 25) return false;
        ShortcutManager m = getSystemService(ShortcutManager.class);
        if (m == null) return false;
        for (ShortcutInfo s : m.getPinnedShortcuts())
            if (s.getId().equals("play")) return true;
        return false;
    }

    @Override
    public void onHasShortcutInstalled(String p) {
        NightfieldHost.deliver("callBool", shortcutInstalled() ? "true" : "false");
    }

    @Override
    public void onInstallShortcut(String p) {
        boolean asked = false;
        if (Build.VERSION.SDK_INT >= 26) {
            ShortcutManager m = getSystemService(ShortcutManager.class);
            if (m != null && m.isRequestPinShortcutSupported()) {
                Intent launch = new Intent(this, NightfieldActivity.class).setAction(Intent.ACTION_MAIN)
                        .putExtra(EXTRA_FROM_SHORTCUT, true);
                ShortcutInfo info = new ShortcutInfo.Builder(this, "play")
                        .setShortLabel(getString(R.string.shortcut_label))
                        .setIcon(Icon.createWithResource(this, R.drawable.ic_nightfield))
                        .setIntent(launch)
                        .build();
                asked = m.requestPinShortcut(info, null);
            }
        }
        NightfieldHost.deliver("callBool", asked ? "true" : "false");
    }

    @Override
    public void isStartupByShortcut(String p) {
        boolean yes = getIntent() != null && getIntent().getBooleanExtra(EXTRA_FROM_SHORTCUT, false);
        NightfieldHost.deliver("callBool", yes ? "true" : "false");
    }

    // ---- the host's own vibration patterns and audio (the game plays its own sound)

    @Override public void onVibrateShort(String p) { vibrator.vibrate(30, 128); }
    @Override public void onVibrateLong(String p) { vibrator.vibrate(400, 200); }
    @Override public void PlayMusic(String p) {}
    @Override public void PlaySound(String p) {}
    @Override public void OpenMusic(String p) {}
    @Override public void OpenSound(String p) {}
    @Override public void StopMusic(String p) {}
    @Override public void StopSound(String p) {}
    @Override public void PauseMusic(String p) {}
    @Override public void PauseSound(String p) {}

    @Override
    public boolean vibrate(long milliseconds, int amplitude) {
        return vibrator.vibrate(milliseconds, amplitude);
    }
}
