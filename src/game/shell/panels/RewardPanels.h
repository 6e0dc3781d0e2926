#pragma once
// The shell's free rewards: the seven-day sign-in calendar (SignPanel), the lucky wheel (TurnPanel), and
// the two bonus events the host starts ("Random props": FDPanel; "Lucky bag rain": FDYPanel with its
// falling bags, RainAnime). Every reward goes into BrawnManager (coins AddCoins, stamina AddBrawns) and
// is announced by the reward notice (TipsPanel, type 1 coins, 2 stamina); dismissing the notice redraws
// every screen that shows the currencies.
//
// Sign-in, in the preference store: "checkDayCount" (sign-ins so far), "checkDay" (the calendar date of
// the first sign-in, local time, stored as "YYYY-MM-DD"; a value in the old short-date text is read once
// and rewritten; an unreadable one counts as today and is rewritten) and "CheckInRecord0".."6" (0 not
// signed, 2 signed). Today's index is the whole calendar days since the first sign-in, 0..7 (7: the
// week is over; a clock set before the first sign-in counts as its day). The week runs once: after day
// 7 it stays as it is. Day i pays 200, 400, 600, 700, 900, 1000, 5000 coins. Sign pays today once; a
// make-up (a rewarded video "sign") pays a day before today that was not signed, and nothing else - so
// a clock moved back or forward by any amount can reveal no day twice: each day pays at most once.
//
// Wheel: 8 painted slots of 45 degrees (slot n: 100, 200, 300, 400 coins on odd n, 1..4 stamina on
// even n); a draw picks slot 1..7 (slot 8 is painted and never drawn). A coin spin costs 500 (not enough:
// the get-coins panel opens, nothing spent); the video "Draws" gives five spins, each waiting for its
// notice to be dismissed. A spin turns the wheel 4 or 5 whole turns plus one over 4 s (in-out cubic) to
// rest at 45 * (slot - 1) degrees; while it runs, and until its notice is dismissed, the three buttons
// are disabled.
//
// Bonus events: the event's panel holds one pause of the game (PauseService) from its show to any way
// out. Random props: one of four presentations (bag, gift box, balloon, shaker); btnMax 3..7 taps fill
// the bar, which falls back by 1 tap a second of real time; full: the video "Random props" (the host's
// "ADShowVideo"), the panel closes at once, and a watched video pays one of six prizes (100/200/300
// coins, 1/2/3 stamina). Lucky bag rain: an opening page, then 20 s of bags falling (a new one every
// 0.4 s, straight or slanted); tapping btnMax bags asks for the video "Lucky bag rain" and closes. The
// close button of either appears after 5 s. The video's answer is bound to nothing, so it still pays
// after the panel is gone.
// Buttons play "Sounds/Button"; event taps "Sounds/FDBtn" and a short vibration. Main thread only.
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/panels/ShellPanel.h"
#include "platform/core/Pause.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include <glm/vec2.hpp>

namespace nf {

// The calendar's stored state and rules, apart from the panel that draws them (tests drive it alone).
class SignInCalendar {
public:
    static constexpr int kDays = 7;
    static constexpr const char* kCountKey = "checkDayCount";
    static constexpr const char* kFirstDayKey = "checkDay";
    static constexpr int kNotSigned = 0, kLater = 1, kSigned = 2;

    static int Reward(int dayIndex);
    // "YYYY-MM-DD" of the local calendar day of a UTC second.
    static std::string DateText(int64_t utcSeconds);
    // Days since the civil epoch of a stored date text (ISO, or the old short date forms).
    static std::optional<int> ParseDate(std::string_view text);

    // Reads the store at BrawnManager::Now(): today's index and the day states.
    void Load();
    int Today() const { return diffDay; }
    int State(int day) const { return day >= 0 && day < kDays ? states[static_cast<size_t>(day)] : kLater; }
    bool SignedToday() const { return diffDay < kDays && State(diffDay) == kSigned; }
    bool CanMakeUp(int day) const { return day >= 0 && day < diffDay && day < kDays && State(day) == kNotSigned; }
    int Count() const;

    enum class SignResult { Paid, AlreadySigned, WeekOver };
    // Signs today (stores it); Paid with `coins` set when it paid.
    SignResult Sign(int& coins);
    // Marks a missed past day signed (after its video); false when the day is not one.
    bool MakeUp(int day, int& coins);

private:
    void Store();
    int diffDay = 0;
    std::array<int, kDays> states{};
};

class SignPanel final : public ShellPanel {
public:
    static constexpr const char* kPanelName = "SignPanel";
    struct Day {
        engine::Button* button = nullptr;
        engine::GameObject* laterMark = nullptr;   // a day still to come
        engine::GameObject* todayMark = nullptr;   // today, to sign
        engine::GameObject* signedMark = nullptr;  // signed
        engine::GameObject* makeUpMark = nullptr;  // a missed day: sign by video
    };
    engine::Button* closeBtn = nullptr;
    engine::Button* signBtn = nullptr;  // signs today
    engine::UIText* signBtnText = nullptr;
    std::vector<Day> checkInButtons;
    SignInCalendar calendar;
    int signId = 0;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> callback) override;
    // Day numbers are 1-based, as the buttons pass them.
    void Sign(int id);
    void BuSign(int id);
    void OnMakeUpVideo(int day, bool watched);
    void Redraw();
    // A tap on day i (0-based): today signs, a missed day asks for its video, others do nothing.
    void OnDay(int day);

private:
    bool bound = false;
};

// Pays a prize into BrawnManager and shows the notice; `after` runs when the notice is dismissed (after
// the currencies were redrawn). type 1 coins, 2 stamina.
void PayReward(int type, int count, std::function<void()> after = nullptr);
// Every panel that shows coins or stamina redraws them.
void RedrawCurrencies();

class TurnPanel final : public ShellPanel {
public:
    static constexpr const char* kPanelName = "TurnPanel";
    static constexpr int kSlots = 8;
    struct Prize {
        int type;  // 1 coins, 2 stamina
        int count;
    };
    static Prize SlotPrize(int slot);  // 1..8

    engine::RectTransform* turnTable = nullptr;
    engine::Button* adDrawBtn = nullptr;
    engine::Button* coinDrawBtn = nullptr;
    engine::Button* closeBtn = nullptr;
    engine::UIText* price = nullptr;
    int drawPrice = 500;
    int dwId = 1;
    bool Drawflag = false;
    bool isFiveDraw = false;
    int fiveDrawsLeft = 0;  // spins of the five-spin video still to play after the running one

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> callback) override;
    void PlayTurn();
    void AdPlayTurn();
    void PlayDraw();
    void PlayFiveDraw();
    void OnTurnFinished();
    static int GetDwId();
    void ClearTween();
    bool Spinning() const { return sequence.IsActive(); }
    // The wheel's z rotation, degrees.
    float Rotation() const;

protected:
    void OnDestroy() override;

private:
    void SetButtons(bool on);
    void OnNoticeDismissed();
    engine::tween::Tween sequence;
};

// The six prizes of either bonus event, outcome 0..5.
TurnPanel::Prize EventPrize(int outcome);

// What both events share: the pause, the taps counted, the close button that appears late, the item
// that pops in and rocks.
class BonusEventPanel : public ShellPanel {
public:
    engine::Button* closeBtn = nullptr;
    engine::Button* openBtn = nullptr;
    engine::Slider* fdSlider = nullptr;
    float btnNum = 0;
    int btnMax = 3;
    int closeBtnTime = 5;

    void ShowPanel() override;
    void HidePanel(std::function<void()> callback) override;
    // A watched event video: one of the six prizes (the panel may be gone).
    static void GetReward();
    virtual const char* VideoName() const = 0;

protected:
    void showBtns();
    void ShowItem(engine::GameObject* item);
    // One tap: counts, vibrates, sounds; full: the video and the panel closes. True when full.
    bool Tap();
    void onDele();
    void OnDestroy() override;
    // Ends the event's object the host's operation made (FDScene / FDYScene).
    virtual void EndSceneObject() = 0;

private:
    engine::PauseToken pause;
};

class FDPanel final : public BonusEventPanel {
public:
    static constexpr const char* kPanelName = "FDPanel";
    std::array<engine::GameObject*, 4> FdTypeObj{};
    engine::UIText* fdBtnText = nullptr;
    engine::UIText* fdContext = nullptr;
    int fdIndex = 0;

    void Init() override;
    void ShowPanel() override;
    void onBtn();
    const char* VideoName() const override;

protected:
    void Update() override;  // the bar falls back on real time
    void EndSceneObject() override;

private:
    float fallClock = 0;
};

class RainAnime;

class FDYPanel final : public BonusEventPanel {
public:
    static constexpr const char* kPanelName = "FDYPanel";
    RainAnime* rainAnime = nullptr;
    engine::GameObject* fdItem = nullptr;
    engine::Button* formBtn = nullptr;
    engine::GameObject* OpenForm = nullptr;
    engine::GameObject* FDYForm = nullptr;

    void Init() override;
    void ShowPanel() override;
    void OnBtnClick();
    void ShowRain();
    const char* VideoName() const override;

protected:
    void EndSceneObject() override;
};

// The falling bags of the rain page: starts raining when the rain page first shows.
class RainAnime final : public engine::Component {
public:
    std::vector<glm::vec2> downPostions;    // spawn points (the rain page's local space) of straight falls
    std::vector<glm::vec2> italicPostions;  // of slanted falls
    engine::UIText* timeText = nullptr;
    engine::RectTransform* bagParent = nullptr;
    std::function<engine::Button*(engine::RectTransform& parent)> makeBag;  // the bag "UI/Btn/FDBtn"
    float minDownSpeed = 1, maxDownSpeed = 4;
    float createSpeed = 0.4f;
    int time = 20;
    size_t index = 0;
    float DidLine = 1400;
    bool DownType = true;
    std::vector<engine::WeakRef<engine::GameObject>> buttons;

    engine::Button* InitBtn();
    void DieBtn(engine::GameObject* bag);
    void ClearBtn();
    int LiveBags() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearBtn(); }

private:
    float spawnClock = 0, secondClock = 0;
    bool ended = false;
};

// What the host's operation makes: their start shows the event's panel. One event of a kind at a time:
// a second object made while one lives removes itself, and Open() tells the operation not to make it.
class FDScene final : public engine::Component {
public:
    static bool Open();
    static inline engine::WeakRef<engine::GameObject> live;

protected:
    void Start() override;
};
class FDYScene final : public engine::Component {
public:
    static bool Open();
    static inline engine::WeakRef<engine::GameObject> live;

protected:
    void Start() override;
};

}  // namespace nf
