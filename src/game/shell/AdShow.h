#pragma once
// AdShow: every command the shell's screens send to the host (advertisement placements, videos, quit,
// privacy policy, alerts, shortcuts), and the two-language text choice.
//
// Native placement codes go as the parameter of "ADShowNative": 101 panel opened, 102 loading, 144
// loading done, 105 level choice, 106 home, 107 other, 108 back in play, 109, 110. The win and lost
// placements (103, 104) use the host's test form "TestADShowNative", as the host expects.
// Callbacks are bound to an owner (see ClientIdeSystem). Main thread only.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "game/shell/ChannelObj.h"
#include "game/shell/Texts.h"

namespace engine {
class Object;
}

namespace nf {

class AdShow {
public:
    static void AdCom();
    static void AdPause();
    static void AdLoad();
    static void AdLoadEnd();
    static void AdWin();
    static void AdLost();
    static void AdLevelChoose();
    static void AdHome();
    static void AdOther();
    static void AdInGame();
    static void AdInGamePause();
    static void AdStartToGame();
    static void AdQuit();
    static void AdLogout();
    static void AdYscl();
    static void AdMore();
    static void AdAlert(std::string_view ch, std::string_view en);
    static void AdAlert(const Bilingual& text) { AdAlert(text.zh, text.en); }
    static void AdSideBar();
    static void AdVibLong();
    static void AdVibShort();
    // "onReqOperate" with a placement: 1 menu, 2 stage, 3 win, 4 lost.
    static void AdReqOperate(int placement);
    // Asks for the channel settings: with showExit `action` runs, otherwise `exitAction`.
    static void AdQuitFrom(engine::Object* owner, std::function<void()> action, std::function<void()> exitAction);
    static void AdIsOppo(engine::Object* owner, std::function<void()> action);
    static void AdDesktop(engine::Object* owner, std::function<void()> istrue, std::function<void()> isfalse);
    // Rewarded video: "TestADShowVideo" with the reward name (the host's test form); "ADShowVideo" for
    // the bonus events (`test` false).
    static void AdVideo(std::string_view reward, engine::Object* owner, std::function<void(bool)> done, bool test = true);

    static std::string AdFanYi(std::string_view ch, std::string_view en);
    // Whole calendar days (local time) from start to end; negative when end is before start.
    static int AdDayDiff(std::chrono::system_clock::time_point start, std::chrono::system_clock::time_point end);
};

}  // namespace nf
