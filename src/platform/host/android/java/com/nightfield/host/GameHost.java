package com.nightfield.host;

/**
 * What the host application does for the game. The phone's activity implements it; the game calls
 * these methods on its own main thread, each with one text parameter ("" when the command has none),
 * and expects them to return at once. Answers go back later through {@link NightfieldHost#deliver},
 * from any thread:
 *
 * <ul>
 *   <li>rewarded videos ({@link #ADShowVideo}, {@link #TestADShowVideo}): "callMsg" with a non-empty
 *       text when the video was watched to the end, "callFail" with the reason otherwise;
 *   <li>{@link #onChannelInfo}: "callChannel" with the channel settings as a JSON object (keys
 *       "channelName", "platform", "mail", "moreGames", "ysclBtn", "showMail", "showAdIcon",
 *       "showExit", "showLogout", "showSideCard", "safeSize", "entrance", "SCIauthor", "SCInumber",
 *       "AGE"), or "" for the game's defaults; one message answers one request;
 *   <li>{@link #CustomizeImg}: "callImgArr" with "k_JCL_" and the Base64 PNG or JPEG for request k, or
 *       nothing after the separator for the game's own picture;
 *   <li>{@link #onHasShortcutInstalled}, {@link #onInstallShortcut}, {@link #isStartupByShortcut}:
 *       "callBool" with "true" or "false", one per request, in request order;
 *   <li>{@link #YinSiZhengCeVal}: "callYSVal" with the privacy-policy text;
 *   <li>{@link #onAbPath}: "callAbPath" with the list of paths;
 *   <li>{@link #onReqOperate}: "callAcceptOperate" with "Lucky bag rain" or "Random props", when the
 *       host starts one of its events;
 *   <li>native advertisements: "callNaviteData" / "callIconNaviteData" with the ad's JSON, "hideNavite"
 *       / "hideIconNavite" to close them.
 * </ul>
 *
 * The other commands (alerts, toasts, quitting, reports of what the player does) need no answer.
 */
public interface GameHost {
    // Start-up and the player's account.
    void onReady(String parameter);
    void onInit(String parameter);
    void onEnterGame(String parameter);
    void onChannelInfo(String parameter);
    void onLogout(String parameter);
    void onAbPath(String parameter);
    void onReqOperate(String parameter);
    void onShowSideCardView(String parameter);

    // Advertisements.
    void ADShowVideo(String parameter);
    void TestADShowVideo(String parameter);
    void ADInterstitial(String parameter);
    void TestADInterstitial(String parameter);
    void ADShowNative(String parameter);
    void TestADShowNative(String parameter);
    void ADShowNativeNt(String parameter);
    void showIconNavtive(String parameter);
    void ADHideNative(String parameter);
    void ADShowMoreExciting(String parameter);
    void CustomizeImg(String parameter);

    // Notices, privacy policy, quitting.
    void ADShowAlert(String parameter);
    void ADShowTost(String parameter);
    void YinSiZhengCe(String parameter);
    void YinSiZhengCeVal(String parameter);
    void ADShowQuit(String parameter);

    // Desktop shortcuts.
    void onHasShortcutInstalled(String parameter);
    void onInstallShortcut(String parameter);
    void isStartupByShortcut(String parameter);

    // The host's own vibration patterns (the publisher's panels ask for them).
    void onVibrateShort(String parameter);
    void onVibrateLong(String parameter);

    // The host's own audio, "<clip>_<open>_<openTime>_<duration>".
    void PlayMusic(String parameter);
    void PlaySound(String parameter);
    void OpenMusic(String parameter);
    void OpenSound(String parameter);
    void StopMusic(String parameter);
    void StopSound(String parameter);
    void PauseMusic(String parameter);
    void PauseSound(String parameter);

    /**
     * The game's own haptics: one vibration of {@code milliseconds} (> 0) at {@code amplitude} (1..255).
     * Returns at once, true when a vibration was started. {@link HostVibrator} makes the platform call.
     */
    boolean vibrate(long milliseconds, int amplitude);
}
