/*
 * Maps the shell's named advertisement and host actions to ClientIdeSystem::Control calls, each
 * with a message kind and mostly a fixed parameter. Simple commands are sent without waiting for
 * an answer, while the channel, shortcut and video requests pass an owner and a callback. Two
 * helpers need no host: one picks the Chinese or the English text, the other counts calendar days.
 */
#include "game/shell/AdShow.h"

#include <time.h>

#include "game/shell/ClientIdeSystem.h"
#include "game/shell/LanguageManager.h"
#include "platform/core/Log.h"

namespace nf {

using engine::Log;

namespace {
void Native(const char* code) { ClientIdeSystem::Control(ClientIde::Native, code); }
}  // namespace

void AdShow::AdCom() { Native("101"); }
// Sends two commands in order: the panel placement through AdCom, then the test interstitial.
void AdShow::AdPause() {
    AdCom();
    ClientIdeSystem::Control(ClientIde::TestInterstitial, "");
}
void AdShow::AdLoad() { Native("102"); }
void AdShow::AdLoadEnd() { Native("144"); }
void AdShow::AdWin() { ClientIdeSystem::Control(ClientIde::TestNative, "103"); }
void AdShow::AdLost() { ClientIdeSystem::Control(ClientIde::TestNative, "104"); }
void AdShow::AdLevelChoose() { Native("105"); }
void AdShow::AdHome() { Native("106"); }
void AdShow::AdOther() { Native("107"); }
void AdShow::AdInGame() { Native("108"); }
void AdShow::AdInGamePause() { Native("109"); }
void AdShow::AdStartToGame() { Native("110"); }
void AdShow::AdQuit() { ClientIdeSystem::Control(ClientIde::Quit, ""); }
void AdShow::AdLogout() { ClientIdeSystem::Control(ClientIde::Logout, ""); }
void AdShow::AdYscl() { ClientIdeSystem::Control(ClientIde::Yscl, ""); }
void AdShow::AdMore() { ClientIdeSystem::Control(ClientIde::MoreExciting, ""); }
// One text goes to the host, chosen by the language at the moment of the call.
void AdShow::AdAlert(std::string_view ch, std::string_view en) {
    ClientIdeSystem::Control(ClientIde::Alert, LanguageManager::IsChinese() ? ch : en);
}
void AdShow::AdSideBar() { ClientIdeSystem::Control(ClientIde::onSideBar, ""); }
void AdShow::AdVibLong() { ClientIdeSystem::Control(ClientIde::vibLong, ""); }
void AdShow::AdVibShort() { ClientIdeSystem::Control(ClientIde::vibShort, ""); }
void AdShow::AdReqOperate(int placement) { ClientIdeSystem::Control(ClientIde::ReqOperate, placement); }

// showExit alone decides the branch: when it is true and action is empty, nothing runs, and
// exitAction is not used as a substitute. Both functions are copied into the callback, so anything
// they capture by reference must still exist when it runs.
void AdShow::AdQuitFrom(engine::Object* owner, std::function<void()> action, std::function<void()> exitAction) {
    ClientIdeSystem::Control(ClientIde::ChannelInfo, owner,
                             ClientIdeSystem::ChannelCallback([action, exitAction](const ChannelObj& c) {
                                 if (c.showExit) {
                                     if (action) action();
                                 } else if (exitAction) {
                                     exitAction();
                                 }
                             }));
}

// Matches Channel::oppo exactly; oppo_rpk and oppo_o_rpk, which AdShowTurn::HiddenOnChannel groups
// with it, do not run action. On other channels the caller hears nothing, so action cannot serve
// as a general "answer received" signal.
void AdShow::AdIsOppo(engine::Object* owner, std::function<void()> action) {
    ClientIdeSystem::Control(ClientIde::ChannelInfo, owner, ClientIdeSystem::ChannelCallback([action](const ChannelObj& c) {
                                 Log::Info("channel: {}", ChannelName(c.initChannel));
                                 if (c.initChannel == Channel::oppo && action) action();
                             }));
}

void AdShow::AdDesktop(engine::Object* owner, std::function<void()> istrue, std::function<void()> isfalse) {
    ClientIdeSystem::Control(ClientIde::installShortcut, owner, ClientIdeSystem::BoolCallback([istrue, isfalse](bool ok) {
                                 if (ok) {
                                     if (istrue) istrue();
                                     Log::Info("创建桌面图标成功!");
                                 } else {
                                     if (isfalse) isfalse();
                                     Log::Info("创建桌面图标失败!");
                                 }
                             }));
}

void AdShow::AdVideo(std::string_view reward, engine::Object* owner, std::function<void(bool)> done, bool test) {
    ClientIdeSystem::Control(ClientIde::Video, reward, test, owner, std::move(done));
}

// Returns an owning string, so the result does not depend on the storage behind ch and en, and
// callers can append to it as AdShowView::Apply does.
std::string AdShow::AdFanYi(std::string_view ch, std::string_view en) {
    return std::string(LanguageManager::IsChinese() ? ch : en);
}

// The time of day is dropped before subtracting: 23:59 to 00:01 on the next day gives 1, while
// 00:01 to 23:59 on the same day gives 0.
int AdShow::AdDayDiff(std::chrono::system_clock::time_point start, std::chrono::system_clock::time_point end) {
    // The calendar day of each moment in local time, counted as days since the civil epoch: no text
    // round trip, so the result does not depend on the locale's date format.
    auto localDay = [](std::chrono::system_clock::time_point t) {
        const time_t tt = std::chrono::system_clock::to_time_t(t);
        tm local{};
        localtime_r(&tt, &local);
        // tm counts years from 1900 and months from 0, while chrono expects the real year and
        // months from 1, so tm_mon 0 has to become month 1.
        const std::chrono::year_month_day ymd{std::chrono::year{local.tm_year + 1900},
                                              std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                              std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
        // Converting to a day count lets chrono handle month lengths and leap years. A local day
        // of 23 or 25 hours at a clock change still counts as one day.
        return std::chrono::sys_days(ymd);
    };
    const auto a = localDay(start), b = localDay(end);
    const int diff = static_cast<int>((b - a).count());
    Log::Info("{}-{}={}", static_cast<long long>(b.time_since_epoch().count()),
              static_cast<long long>(a.time_since_epoch().count()), diff);
    return diff;
}

}  // namespace nf
