/*
 * Gives the game one spelling for the commands, events, channels and platforms it shares with the
 * host. It holds no state: the constants are fixed at compile time, and the enum numbers serve as
 * indexes into the name tables behind the four lookup functions.
 */
#pragma once
// ClientIde: the host's command names, the host-started event names, and the channel and platform
// enumerations the host reports (with their member-name tables: the host sends names, not numbers).
#include <cstdint>
#include <optional>
#include <string_view>

namespace nf {

namespace ClientIde {
// The eight audio commands are distinct integers, while the other commands and events in this
// namespace are strings.
inline constexpr int PlayMusic = 1;
inline constexpr int PlaySound = 2;
inline constexpr int SetMusic = 3;
inline constexpr int SetSound = 4;
inline constexpr int StopMusic = 5;
inline constexpr int StopSound = 6;
inline constexpr int PauseMusic = 7;
inline constexpr int PauseSound = 8;
// The text is what counts, not the identifier. Several differ or are spelled unusually, such as
// iconNative with "showIconNavtive" and Toast with "ADShowTost", so tidying a string would change
// the command itself.
inline constexpr const char* Img = "CustomizeImg";
inline constexpr const char* Interstitial = "ADInterstitial";
inline constexpr const char* Video = "ADShowVideo";
inline constexpr const char* NativeNt = "ADShowNativeNt";
inline constexpr const char* Native = "ADShowNative";
inline constexpr const char* iconNative = "showIconNavtive";
inline constexpr const char* HideNative = "ADHideNative";
inline constexpr const char* Quit = "ADShowQuit";
inline constexpr const char* MoreExciting = "ADShowMoreExciting";
inline constexpr const char* hasShortcut = "onHasShortcutInstalled";
inline constexpr const char* isShortcut = "isStartupByShortcut";
inline constexpr const char* Yscl = "YinSiZhengCe";
inline constexpr const char* YsclVal = "YinSiZhengCeVal";
inline constexpr const char* Alert = "ADShowAlert";
inline constexpr const char* Toast = "ADShowTost";
// The three test commands are the normal strings with "Test" in front, and are separate commands
// rather than a mode of the normal ones.
inline constexpr const char* TestNative = "TestADShowNative";
inline constexpr const char* TestInterstitial = "TestADInterstitial";
inline constexpr const char* TestVideo = "TestADShowVideo";
// ClientIdeMessage::Awake sends this once its receiver is installed, so an answer has somewhere to
// arrive.
inline constexpr const char* Ready = "onReady";
inline constexpr const char* ChannelInfo = "onChannelInfo";
inline constexpr const char* Logout = "onLogout";
inline constexpr const char* ABPath = "onAbPath";
inline constexpr const char* ReqOperate = "onReqOperate";
inline constexpr const char* onSideBar = "onShowSideCardView";
inline constexpr const char* onInit = "onInit";
inline constexpr const char* EnterGame = "onEnterGame";
inline constexpr const char* vibShort = "onVibrateShort";
inline constexpr const char* vibLong = "onVibrateLong";
inline constexpr const char* installShortcut = "onInstallShortcut";
}  // namespace ClientIde

namespace JOperate {
inline constexpr const char* LBR = "Lucky bag rain";
inline constexpr const char* RP = "Random props";
}  // namespace JOperate

// Each number is the position of the name in kChannels: wx = 24 pairs with the entry at index 24.
// A new member needs its table entry at the same position.
enum class Channel : int32_t {
    Null = 0, vivo = 1, huawei = 2, huawei_o = 3, huawei_blank = 4, test = 5, xiaomi = 6, oppo = 7, honor = 8,
    honor_o = 9, douyin = 10, douyin_rpk = 11, vivo_rpk = 12, vivo_o_rpk = 13, oppo_rpk = 14, oppo_o_rpk = 15,
    xiaomi_rpk = 16, xiaomi_o_rpk = 17, huawei_rpk = 18, huawei_o_rpk = 19, honor_rpk = 20, honor_o_rpk = 21,
    google = 22, g233 = 23, wx = 24, ohmo = 25, other = 26
};

// Zero means Android here, not Null, so a zeroed value is not an unset one; ChannelObj sets Null
// explicitly.
enum class Platform : int32_t { Android = 0, Ios = 1, WebGL = 2, Ohmo = 3, Rpk = 4, Ohter = 5, Pc = 6, Null = 7 };

// Exact member names (case-sensitive, as the host sends them).
std::string_view ChannelName(Channel c);
// Returns nullopt for an unknown name, leaving the fallback to the caller; ParseChannelSettings
// then keeps Null.
std::optional<Channel> ParseChannel(std::string_view name);
std::string_view PlatformName(Platform p);
std::optional<Platform> ParsePlatform(std::string_view name);

}  // namespace nf
