package com.nightfield.hosttest;

import com.nightfield.host.GameHost;
import com.nightfield.host.HostVibrator;
import com.nightfield.host.NightfieldHost;

import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.util.ArrayList;
import java.util.Base64;
import java.util.List;
import javax.imageio.ImageIO;

/**
 * A host application played in a desktop JVM: it answers the game's commands as a phone's activity
 * would, some at once on the calling thread and some later from threads of its own, and writes down
 * every command it received, so the test can read the conversation from both ends.
 */
public final class ScriptedHost implements GameHost {
    public static final String PRIVACY_TEXT = "隐私政策：本游戏不收集个人信息。Privacy: nothing is collected. 🎮";
    public static final String CHANNEL_JSON = "{\"channelName\":\"oppo\",\"platform\":\"Android\","
            + "\"mail\":\"客服 help@example.com\",\"moreGames\":true,\"showExit\":true,\"safeSize\":44,"
            + "\"entrance\":\"true_false_TRUE\",\"SCIauthor\":\"夜野工作室\",\"AGE\":3}";

    private static final List<String> received = new ArrayList<>();
    private static final List<Thread> answering = new ArrayList<>();
    private static int apiLevel = 30;
    private static boolean hasVibrator = true;
    private static boolean vibratorThrows = false;
    private static final List<String> vibrations = new ArrayList<>();

    // ---- what the test calls (through JNI)

    /** Loads the game's library (which installs its transport) and attaches a new scripted host. */
    public static void install() {
        System.loadLibrary("nightfield_host_jni");
        reset();
        NightfieldHost.attach(new ScriptedHost());
    }

    /** Attaches a host that implements only some commands and no vibrator (an older host). */
    public static void installPartial() {
        System.loadLibrary("nightfield_host_jni");
        reset();
        NightfieldHost.attach(new PartialHost());
    }

    public static void detach() {
        NightfieldHost.attach(null);
    }

    private static void reset() {
        synchronized (received) {
            received.clear();
            vibrations.clear();
        }
        apiLevel = 30;
        hasVibrator = true;
        vibratorThrows = false;
    }

    /** Every command received so far, "name(parameter)", one a line. */
    public static String transcript() {
        synchronized (received) {
            return String.join("\n", received);
        }
    }

    /** Every platform vibrator call made so far, one a line. */
    public static String vibratorCalls() {
        synchronized (received) {
            return String.join("\n", vibrations);
        }
    }

    public static void setVibrator(int level, boolean present, boolean throwing) {
        apiLevel = level;
        hasVibrator = present;
        vibratorThrows = throwing;
    }

    /** Waits for the answers still being made on the host's threads. */
    public static void settle() throws InterruptedException {
        List<Thread> threads;
        synchronized (answering) {
            threads = new ArrayList<>(answering);
            answering.clear();
        }
        for (Thread t : threads) t.join();
    }

    /**
     * Messages the host sends on its own, each in the script's order, with what deliver answered:
     * "1" accepted, "0" rejected, one character per message.
     */
    public static String deliverAll(String[] methods, String[] payloads) {
        StringBuilder accepted = new StringBuilder();
        for (int i = 0; i < methods.length; ++i) accepted.append(NightfieldHost.deliver(methods[i], payloads[i]) ? '1' : '0');
        return accepted.toString();
    }

    /** `threads` threads at once, each delivering `each` messages "flood" with payload "<thread>:<n>". */
    public static int flood(int threads, int each) throws InterruptedException {
        final int[] accepted = new int[threads];
        Thread[] ts = new Thread[threads];
        for (int t = 0; t < threads; ++t) {
            final int id = t;
            ts[t] = new Thread(() -> {
                for (int n = 0; n < each; ++n) if (NightfieldHost.deliver("flood", id + ":" + n)) ++accepted[id];
            });
        }
        for (Thread t : ts) t.start();
        for (Thread t : ts) t.join();
        int sum = 0;
        for (int a : accepted) sum += a;
        return sum;
    }

    // ---- the host

    private static void note(String name, String parameter) {
        synchronized (received) {
            received.add(name + "(" + parameter + ")");
        }
    }

    /**
     * An answer from a thread of the host's own, a little later, as a phone's ad library answers. Answers
     * leave in the order they were asked for: each waits for the one before it, so a busy machine
     * cannot swap two of them.
     */
    private static void later(String method, String payload) {
        synchronized (answering) {
            final Thread before = answering.isEmpty() ? null : answering.get(answering.size() - 1);
            Thread t = new Thread(() -> {
                try {
                    Thread.sleep(20);
                    if (before != null) before.join();
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                }
                NightfieldHost.deliver(method, payload);
            });
            answering.add(t);
            t.start();
        }
    }

    private static String tinyPng() {
        BufferedImage image = new BufferedImage(2, 1, BufferedImage.TYPE_INT_ARGB);
        image.setRGB(0, 0, 0xFFFF0000);
        image.setRGB(1, 0, 0xFF0000FF);
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        try {
            ImageIO.write(image, "png", out);
        } catch (IOException e) {
            throw new IllegalStateException(e);
        }
        return Base64.getEncoder().encodeToString(out.toByteArray());
    }

    @Override public void onReady(String p) { note("onReady", p); }
    @Override public void onInit(String p) { note("onInit", p); }
    @Override public void onEnterGame(String p) { note("onEnterGame", p); }

    @Override
    public void onChannelInfo(String p) {
        note("onChannelInfo", p);
        later("callChannel", CHANNEL_JSON);
    }

    @Override public void onLogout(String p) { note("onLogout", p); }

    @Override
    public void onAbPath(String p) {
        note("onAbPath", p);
        NightfieldHost.deliver("callAbPath", "[]");
    }

    @Override
    public void onReqOperate(String p) {
        note("onReqOperate", p);
        later("callAcceptOperate", "Lucky bag rain");
    }

    @Override public void onShowSideCardView(String p) { note("onShowSideCardView", p); }

    private void video(String name, String p) {
        note(name, p);
        // The script: a reward named "close" is a video the player closes early.
        if (p.equals("close")) later("callFail", "closed before the end");
        else later("callMsg", "watched " + p);
    }

    @Override public void ADShowVideo(String p) { video("ADShowVideo", p); }
    @Override public void TestADShowVideo(String p) { video("TestADShowVideo", p); }
    @Override public void ADInterstitial(String p) { note("ADInterstitial", p); }
    @Override public void TestADInterstitial(String p) { note("TestADInterstitial", p); }
    @Override public void ADShowNative(String p) { note("ADShowNative", p); }
    @Override public void TestADShowNative(String p) { note("TestADShowNative", p); }
    @Override public void ADShowNativeNt(String p) { note("ADShowNativeNt", p); }
    @Override public void showIconNavtive(String p) { note("showIconNavtive", p); }
    @Override public void ADHideNative(String p) { note("ADHideNative", p); }

    @Override
    public void ADShowMoreExciting(String p) {
        note("ADShowMoreExciting", p);
        throw new IllegalStateException("more games are not available here");
    }

    @Override
    public void CustomizeImg(String p) {
        note("CustomizeImg", p);
        // Request 1 gets a picture of the host's; the others the game's own.
        later("callImgArr", p.equals("1") ? p + "_JCL_" + tinyPng() : p + "_JCL_");
    }

    @Override public void ADShowAlert(String p) { note("ADShowAlert", p); }
    @Override public void ADShowTost(String p) { note("ADShowTost", p); }
    @Override public void YinSiZhengCe(String p) { note("YinSiZhengCe", p); }

    @Override
    public void YinSiZhengCeVal(String p) {
        note("YinSiZhengCeVal", p);
        later("callYSVal", PRIVACY_TEXT);
    }

    @Override public void ADShowQuit(String p) { note("ADShowQuit", p); }

    @Override
    public void onHasShortcutInstalled(String p) {
        note("onHasShortcutInstalled", p);
        NightfieldHost.deliver("callBool", "false");  // at once, on the game's thread
    }

    @Override
    public void onInstallShortcut(String p) {
        note("onInstallShortcut", p);
        later("callBool", "true");
    }

    @Override
    public void isStartupByShortcut(String p) {
        note("isStartupByShortcut", p);
        later("callBool", "True");  // not "true": the game takes only the exact text as yes
    }

    @Override public void onVibrateShort(String p) { note("onVibrateShort", p); }
    @Override public void onVibrateLong(String p) { note("onVibrateLong", p); }
    @Override public void PlayMusic(String p) { note("PlayMusic", p); }
    @Override public void PlaySound(String p) { note("PlaySound", p); }
    @Override public void OpenMusic(String p) { note("OpenMusic", p); }
    @Override public void OpenSound(String p) { note("OpenSound", p); }
    @Override public void StopMusic(String p) { note("StopMusic", p); }
    @Override public void StopSound(String p) { note("StopSound", p); }
    @Override public void PauseMusic(String p) { note("PauseMusic", p); }
    @Override public void PauseSound(String p) { note("PauseSound", p); }

    @Override
    public boolean vibrate(long milliseconds, int amplitude) {
        HostVibrator.Device device = !hasVibrator ? null : new HostVibrator.Device() {
            @Override
            public void vibrateOneShot(long ms, int a) {
                if (vibratorThrows) throw new SecurityException("no VIBRATE permission");
                synchronized (received) {
                    vibrations.add("oneShot(" + ms + "," + a + ")");
                }
            }

            @Override
            public void vibrateLegacy(long ms) {
                if (vibratorThrows) throw new SecurityException("no VIBRATE permission");
                synchronized (received) {
                    vibrations.add("legacy(" + ms + ")");
                }
            }
        };
        return new HostVibrator(apiLevel, device).vibrate(milliseconds, amplitude);
    }

    /** An older host: a few commands only, and no vibrator method. */
    public static final class PartialHost {
        public void onReady(String p) { note("onReady", p); }
        public void ADShowAlert(String p) { note("ADShowAlert", p); }
    }
}
