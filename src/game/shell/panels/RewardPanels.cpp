/*
 * Pays out coins and stamina from three sources: a seven-day sign-in calendar kept in the
 * preferences, a wheel whose prize is drawn before it spins, and two tap events that end in a
 * video. All of them pay through PayReward, which books the amount first, then shows a notice and
 * continues when that is dismissed; the wheel chains its five-draw round on this. The event panels
 * pause the game, so their tweens and clocks run on real time. Video and notice answers arrive
 * later and reach a panel through weak references, or through a static function when the panel is
 * closed by then.
 */
#include "game/shell/panels/RewardPanels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include <fmt/format.h>

#include "game/services/BKMusic.h"
#include "game/shell/AdShow.h"
#include "game/shell/BrawnManager.h"
#include "game/shell/Texts.h"
#include "game/shell/panels/SmallPanels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITween.h"

namespace nf {

namespace tw = engine::tween;
using engine::Log;

namespace {
// Panel parts may be left unset; an unset button simply gets no handler.
void Bind(engine::Button* b, std::function<void()> fn) {
    if (b) b->onClick.Subscribe(std::move(fn));
}
void ShowObject(engine::GameObject* g, bool on) {
    // Acts only on a real change, so a redraw leaves parts that are already right alone.
    if (g && g->ActiveSelf() != on) g->SetActive(on);
}
std::string RecordKey(int day) { return fmt::format("CheckInRecord{}", day); }

// Counts whole local calendar days since 1970-01-01, so the difference between two results is a
// number of dates, not of 24-hour spans: 23:59 and 00:01 the next night are one day apart.
int LocalDayNumber(int64_t utcSeconds) {
    const time_t tt = static_cast<time_t>(utcSeconds);
    tm local{};
    localtime_r(&tt, &local);
    const std::chrono::year_month_day ymd{std::chrono::year{local.tm_year + 1900},
                                          std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                          std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    return static_cast<int>(std::chrono::sys_days(ymd).time_since_epoch().count());
}

std::optional<int> DayNumber(int y, int m, int d) {
    const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                          std::chrono::day{static_cast<unsigned>(d)}};
    // Impossible dates such as 2023-02-30 are refused here, and so are years outside 1970 to 3000,
    // which also catches two-digit years.
    if (y < 1970 || y > 3000 || !ymd.ok()) return std::nullopt;
    return static_cast<int>(std::chrono::sys_days(ymd).time_since_epoch().count());
}

void PlayTapSound() {
    if (BKMusic* m = BKMusic::Instance()) m->PlaySound("Sounds/FDBtn");
}
}  // namespace

// [SECTION] sign-in calendar

int SignInCalendar::Reward(int dayIndex) {
    static constexpr int kRewards[kDays] = {200, 400, 600, 700, 900, 1000, 5000};
    // The index counts from 0, so index 6 pays 5000; an index outside the week falls back to 200.
    return dayIndex >= 0 && dayIndex < kDays ? kRewards[dayIndex] : 200;
}

std::string SignInCalendar::DateText(int64_t utcSeconds) {
    const std::chrono::sys_days day{std::chrono::days{LocalDayNumber(utcSeconds)}};
    const std::chrono::year_month_day ymd{day};
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                       static_cast<unsigned>(ymd.day()));
}

std::optional<int> SignInCalendar::ParseDate(std::string_view text) {
    const std::string s(text.substr(0, 40));
    int a = 0, b = 0, c = 0, n = 0;
    // The %n count must equal the whole length, so trailing text is refused: "2024-03-15 10:00"
    // stops at 10 of 16 characters and does not pass.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%n", &a, &b, &c, &n) == 3 && static_cast<size_t>(n) == s.size())
        return DayNumber(a, b, c);
    // The old short date as the platform printed it: "3/15/2024" (month/day/year), "2024/3/15", or
    // "15/03/2024" when the first number cannot be a month.
    n = 0;
    // Both attempts need n cleared first, because sscanf leaves it unwritten when it stops before
    // %n.
    if (std::sscanf(s.c_str(), "%d/%d/%d%n", &a, &b, &c, &n) == 3 && static_cast<size_t>(n) == s.size()) {
        // The size of the first number picks the order: 2024 is a year, 15 can only be a day, and
        // 12 or less is read as a month. So "3/4/2024" is the 4th of March.
        if (a > 31) return DayNumber(a, b, c);
        if (a > 12) return DayNumber(c, b, a);
        return DayNumber(c, a, b);
    }
    return std::nullopt;
}

void SignInCalendar::Load() {
    const int count = Count();
    diffDay = 0;
    // Before the first sign-in there is no first day to read, so the calendar stands on day 0.
    if (count > 0) {
        const int64_t now = BrawnManager::Now();
        const int today = LocalDayNumber(now);
        const std::string text = engine::Prefs::GetString(kFirstDayKey);
        std::optional<int> first = ParseDate(text);
        if (!first) {
            Log::Warning("sign-in: the stored first day '{}' is unreadable; counting from today", text.substr(0, 40));
            first = today;
        }
        // Days times 86400 gives midnight UTC, and 43200 more seconds give noon; DateText then
        // turns that moment into a local date.
        const std::string iso = fmt::format("{}", DateText(static_cast<int64_t>(*first) * 86400 + 43200));
        if (text != iso) {
            // Rewritten once in the one form that reads the same in every locale. (The noon of the day
            // stays on that day in every time zone.)
            engine::Prefs::SetString(kFirstDayKey, first == today ? DateText(now) : iso);
            engine::Prefs::Save();
        }
        // A clock set before the first sign-in counts as its day; the week ends after seven days.
        diffDay = std::clamp(today - *first, 0, kDays);
    }
    Log::Info("{}", diffDay);
    for (int i = 0; i < kDays; ++i) {
        const int stored = engine::Prefs::GetInt(RecordKey(i), kNotSigned);
        // Only kSigned is taken from the store; the other two states are worked out again from the
        // date. With diffDay at 2, unsigned days 0 to 2 become kNotSigned and days 3 to 6 kLater,
        // so a day stored as kLater opens once its date comes.
        states[static_cast<size_t>(i)] = stored == kSigned ? kSigned : i > diffDay ? kLater : kNotSigned;
    }
}

int SignInCalendar::Count() const { return std::max(0, engine::Prefs::GetInt(kCountKey, 0)); }

void SignInCalendar::Store() {
    for (int i = 0; i < kDays; ++i) engine::Prefs::SetInt(RecordKey(i), states[static_cast<size_t>(i)]);
    engine::Prefs::Save();
}

SignInCalendar::SignResult SignInCalendar::Sign(int& coins) {
    coins = 0;
    // Must stay ahead of the state lookups: diffDay reaches 7 after the week, one past the last
    // entry of states.
    if (diffDay >= kDays) return SignResult::WeekOver;  // no current day left in the week
    // A count of 1 or more on day 0 means the first sign-in was already made, even if that day's
    // record does not say so.
    if ((Count() >= 1 && diffDay <= 0) || states[static_cast<size_t>(diffDay)] == kSigned) {
        Log::Info("今日已签到");
        return SignResult::AlreadySigned;
    }
    states[static_cast<size_t>(diffDay)] = kSigned;
    const int unsigned_ = static_cast<int>(std::count(states.begin(), states.end(), kNotSigned));
    Log::Info("今日签到成功，未签到天数为{}", unsigned_);
    engine::Prefs::SetInt(kCountKey, Count() + 1);
    // Day 0 gets past the checks above only with a count of 0, so the first day is written by the
    // first sign-in alone and later ones count from it.
    if (diffDay == 0) engine::Prefs::SetString(kFirstDayKey, DateText(BrawnManager::Now()));
    coins = Reward(diffDay);
    // Saves the count and first day set above together with the day records. The coins are only
    // reported; the caller pays them.
    Store();
    return SignResult::Paid;
}

bool SignInCalendar::MakeUp(int day, int& coins) {
    coins = 0;
    // A made-up day changes its own record only; the sign-in count and the first day stay as they
    // are, so the week does not shift.
    if (!CanMakeUp(day)) return false;
    states[static_cast<size_t>(day)] = kSigned;
    coins = Reward(day);
    Store();
    return true;
}

// [SECTION] rewards

void RedrawCurrencies() {
    // Every listed panel is told, and those that show amounts redraw themselves, as MainPanel does
    // through its override.
    for (BasePanel* p : BasePanel::All())
        if (p) p->CurrenciesChanged();
}

void PayReward(int type, int count, std::function<void()> after) {
    BrawnManager& b = BrawnManager::Instance();
    // Type 2 is stamina and any other type counts as coins. The amount is booked before the notice
    // opens, so it does not depend on the notice being dismissed.
    if (type == 2) b.AddBrawns(count);
    else b.AddCoins(count);
    // The amounts on screen are redrawn first and the caller's step runs after that, so a
    // follow-up such as the next wheel spin starts from current figures.
    auto done = [after = std::move(after)] {
        RedrawCurrencies();
        if (after) after();
    };
    if (TipsPanel* tips = UIManager::Instance().ShowPanel<TipsPanel>()) {
        tips->UpdateContext(type, count, std::move(done));
    } else {
        done();  // no notice to show: the reward stands
    }
}

// [SECTION] sign-in panel

void SignPanel::Init() {
    Bind(closeBtn, [] { UIManager::Instance().HidePanel<SignPanel>(); });
    Bind(signBtn, [this] { Sign(calendar.Today() + 1); });
    for (size_t i = 0; i < checkInButtons.size(); ++i) {
        // A copy for each button: the handler outlives the loop and needs its own day, counted
        // from 0.
        const int day = static_cast<int>(i);
        Bind(checkInButtons[i].button, [this, day] { OnDay(day); });
    }
    bound = true;
    calendar.Load();
    Redraw();
}

void SignPanel::ShowPanel() {
    ShellPanel::ShowPanel();
    // Read again at each opening, since the date may have moved on since Init.
    calendar.Load();
    Redraw();
    AdShow::AdCom();
}

void SignPanel::HidePanel(std::function<void()> callback) {
    ShellPanel::HidePanel(std::move(callback));
    AdShow::AdHome();
}

void SignPanel::OnDay(int day) {
    // Days count from 0 here while Sign and BuSign take ids from 1, so a press on index 2 passes
    // 3. A day that is neither today nor missed does nothing.
    if (day == calendar.Today()) Sign(day + 1);
    else if (calendar.CanMakeUp(day)) BuSign(day + 1);
}

void SignPanel::Sign(int id) {
    signId = id - 1;
    calendar.Load();  // the date may have changed while the panel was open
    int coins = 0;
    // The calendar itself picks the day to sign from the reloaded date; the id passed in only sets
    // signId. A press just after midnight therefore signs the new day.
    switch (calendar.Sign(coins)) {
        case SignInCalendar::SignResult::AlreadySigned: AdShow::AdAlert("sign.already"_txt); break;
        case SignInCalendar::SignResult::WeekOver: Log::Info("sign-in: the week is over; nothing to sign"); break;
        case SignInCalendar::SignResult::Paid: PayReward(1, coins); break;
    }
    // Runs for every outcome, as the reload may have moved today even when nothing was paid.
    Redraw();
}

void SignPanel::BuSign(int id) {
    signId = id - 1;
    Log::Info("补签{}", signId);
    if (!calendar.CanMakeUp(signId)) {
        Log::Info("sign-in: day {} is not a missed day; no make-up", id);
        return;
    }
    // The day travels with the request, so a later press that changes signId cannot redirect the
    // answer to another day.
    const int day = signId;
    engine::WeakRef<SignPanel> self(this);
    AdShow::AdVideo("sign", this, [self, day](bool ok) {
        if (SignPanel* p = self.Get()) p->OnMakeUpVideo(day, ok);
    });
}

void SignPanel::OnMakeUpVideo(int day, bool watched) {
    if (!watched) {
        AdShow::AdAlert("sign.makeup_failed"_txt);
        return;
    }
    // The date or the day's state may have changed during the video, so the calendar is reloaded
    // and MakeUp tests the day once more before it pays.
    calendar.Load();
    int coins = 0;
    if (calendar.MakeUp(day, coins)) PayReward(1, coins);
    Redraw();
}

void SignPanel::Redraw() {
    const int today = calendar.Today();
    for (size_t i = 0; i < checkInButtons.size(); ++i) {
        const Day& d = checkInButtons[i];
        const int day = static_cast<int>(i);
        const int state = calendar.State(day);
        const bool isToday = day == today;
        ShowObject(d.signedMark, state == SignInCalendar::kSigned);
        ShowObject(d.todayMark, isToday && state != SignInCalendar::kSigned);
        ShowObject(d.laterMark, state == SignInCalendar::kLater && !isToday);
        ShowObject(d.makeUpMark, calendar.CanMakeUp(day));
        // A button works only for an unsigned today or a day that can be made up; signed and later
        // days stay visible but cannot be pressed.
        if (d.button) d.button->SetInteractable((isToday && state != SignInCalendar::kSigned) || calendar.CanMakeUp(day));
    }
    // Today is 7 once the week is over, so the range is tested before the state is looked up.
    const bool canSign = today < SignInCalendar::kDays && calendar.State(today) != SignInCalendar::kSigned;
    if (signBtn) signBtn->SetInteractable(canSign);
    if (signBtnText) signBtnText->SetText(Tr(canSign ? "sign.today"_txt : "sign.done"_txt));
}

// [SECTION] lucky wheel

TurnPanel::Prize TurnPanel::SlotPrize(int slot) {
    // Slot 5 gives 100 * 3 = 300 coins and slot 6 gives 3 stamina; a slot outside the wheel is
    // moved to the nearest end.
    slot = std::clamp(slot, 1, kSlots);
    // Odd slots coins (100, 200, 300, 400), even slots stamina (1..4).
    return slot % 2 == 1 ? Prize{1, 100 * ((slot + 1) / 2)} : Prize{2, slot / 2};
}

int TurnPanel::GetDwId() { return engine::Random::Range(1, 8); }  // 1..7: slot 8 is painted only

void TurnPanel::Init() {
    if (price) price->SetText(fmt::format("X{}", drawPrice));
    Bind(adDrawBtn, [this] { AdPlayTurn(); });
    Bind(coinDrawBtn, [this] { PlayTurn(); });
    Bind(closeBtn, [] { UIManager::Instance().HidePanel<TurnPanel>(); });
}

void TurnPanel::ShowPanel() {
    ShellPanel::ShowPanel();
    AdShow::AdInGame();
}

void TurnPanel::HidePanel(std::function<void()> callback) {
    ShellPanel::HidePanel(std::move(callback));
    AdShow::AdHome();
}

void TurnPanel::OnDestroy() {
    // The spin's callbacks hold a plain pointer to this panel, so the tween must be stopped before
    // the panel goes.
    ClearTween();
    ShellPanel::OnDestroy();
}

float TurnPanel::Rotation() const { return turnTable ? turnTable->GetTransform().GetLocalRotation() : 0.f; }

void TurnPanel::SetButtons(bool on) {
    // The close button is switched too, so a spin cannot be cut short by closing the panel with
    // it.
    for (engine::Button* b : {adDrawBtn, coinDrawBtn, closeBtn})
        if (b) b->SetInteractable(on);
}

void TurnPanel::PlayTurn() {
    if (Spinning()) return;
    BrawnManager& b = BrawnManager::Instance();
    if (b.Coins() < drawPrice) {
        UIManager::Instance().ShowPanel<GetCoinsPanel>();
        return;
    }
    // Paid before the spin starts, and the panels that show coins are redrawn at once.
    b.DelCoins(drawPrice);
    RedrawCurrencies();
    // Clears what an earlier five-draw round left behind; otherwise the dismissed notice would
    // start more draws after a single paid one.
    isFiveDraw = false;
    fiveDrawsLeft = 0;
    PlayDraw();
}

void TurnPanel::AdPlayTurn() {
    if (Spinning()) return;
    engine::WeakRef<TurnPanel> self(this);
    AdShow::AdVideo("Draws", this, [self](bool ok) {
        TurnPanel* p = self.Get();
        if (!p) return;
        if (!ok) {
            AdShow::AdAlert("wheel.failed"_txt);
            return;
        }
        p->isFiveDraw = true;
        p->PlayFiveDraw();
    });
}

// The first draw is played here and four are counted as left; each dismissed notice takes one off,
// 4 to 0, which makes five spins.
void TurnPanel::PlayFiveDraw() {
    // Five spins, each waiting for its notice to be dismissed (OnNoticeDismissed plays the next one).
    fiveDrawsLeft = 4;
    Drawflag = false;
    PlayDraw();
}

void TurnPanel::PlayDraw() {
    Drawflag = false;
    SetButtons(false);
    ClearTween();
    const int turns = engine::Random::Range(4, 6);
    dwId = GetDwId();
    const float z = Rotation();
    // Turning by -a from angle z ends at 45 * (dwId - 1) degrees plus full turns, wherever the
    // wheel stood. With slot 3, 4 turns and z = 90, a is 1440 + 360 - 90 + 90 = 1800, and 90 -
    // 1800 = -1710 is the same as 90 degrees. Leaving out z would let each spin's resting angle
    // shift the next one.
    const float a = static_cast<float>(turns * 360 + 360 - 45 * (dwId - 1)) + z;
    // The prize is already drawn, so without a wheel to turn it is paid straight away.
    if (!turnTable) {
        OnTurnFinished();
        return;
    }
    sequence = tw::DoRotate(turnTable->GetTransform(), -a, 4.f)
                   .SetRelative()
                   .SetEase(tw::Ease::InOutCubic)
                   .SetUpdate(true)
                   .OnUpdate([this] { Drawflag = false; })
                   .OnComplete([this] { OnTurnFinished(); });
}

void TurnPanel::ClearTween() {
    if (sequence.IsActive()) sequence.Kill();
    sequence = {};
}

void TurnPanel::OnTurnFinished() {
    Log::Info("奖牌ID:{}", dwId);
    // Taken from the slot drawn before the spin, never read back from the wheel's angle.
    const Prize prize = SlotPrize(dwId);
    Log::Info("{}", prize.type == 1 ? fmt::format("奖励{}金币", prize.count) : fmt::format("奖励{}体力", prize.count));
    engine::WeakRef<TurnPanel> self(this);
    // The notice may outlast the wheel; the prize is paid by then, so a vanished panel only drops
    // the remaining draws.
    PayReward(prize.type, prize.count, [self] {
        if (TurnPanel* p = self.Get()) p->OnNoticeDismissed();
    });
}

void TurnPanel::OnNoticeDismissed() {
    Drawflag = true;
    SetButtons(true);
    if (!isFiveDraw) Drawflag = false;
    if (isFiveDraw && fiveDrawsLeft > 0) {
        // Lowered before PlayDraw, because without a wheel and a notice the next draw comes back
        // here before PlayDraw returns, and this count is what ends the chain.
        --fiveDrawsLeft;
        PlayDraw();
    } else if (isFiveDraw) {
        Log::Info("结束抽奖");
        Drawflag = false;
    }
}

// [SECTION] bonus events

TurnPanel::Prize EventPrize(int outcome) {
    outcome = std::clamp(outcome, 0, 5);
    // Even outcomes give coins and odd ones stamina: 0, 2, 4 are 100, 200, 300 coins and 1, 3, 5
    // are 1, 2, 3 stamina.
    return outcome % 2 == 0 ? TurnPanel::Prize{1, 100 * (outcome / 2 + 1)} : TurnPanel::Prize{2, outcome / 2 + 1};
}

void BonusEventPanel::ShowPanel() {
    ShellPanel::ShowPanel();
    // One token covers repeated shows; it is asked for only while none is held.
    if (!pause) pause = engine::PauseService::Request(&GetGameObject(), "bonus event");
}

void BonusEventPanel::HidePanel(std::function<void()> callback) {
    engine::PauseService::Release(pause);
    ShellPanel::HidePanel(std::move(callback));
    EndSceneObject();
}

void BonusEventPanel::OnDestroy() {
    engine::PauseService::Release(pause);
    // Repeats the hide's clean-up for a panel destroyed without hiding. After a hide it finds the
    // live reference already reset and does nothing.
    EndSceneObject();
    ShellPanel::OnDestroy();
}

void BonusEventPanel::showBtns() {
    if (!closeBtn) return;
    engine::Transform& t = closeBtn->GetTransform();
    // The button starts at zero size and grows only after closeBtnTime seconds, so the way out
    // shows up late. The delay runs on real time because the panel pauses the game.
    t.SetLocalScale(glm::vec3(0));
    tw::DoScale(t, 1.f, fadeTime)
        .SetDelay(static_cast<float>(closeBtnTime))
        .SetEase(tw::Ease::OutBounce)
        .SetUpdate(true);
}

void BonusEventPanel::ShowItem(engine::GameObject* item) {
    if (!item) return;
    item->SetActive(true);
    // The first child is animated when there is one, so the item itself keeps its own scale and
    // angle; an item without children is animated directly.
    engine::Transform* child = item->GetTransform().GetChildCount() > 0 ? item->GetTransform().GetChild(0)
                                                                         : &item->GetTransform();
    child->SetLocalScale(glm::vec3(0));
    child->SetLocalRotation(0);
    tw::Tween seq = tw::Sequence();
    seq.AppendInterval(0.1f);
    seq.Append(tw::DoScale(*child, 1.f, 0.3f).SetEase(tw::Ease::InOutBack));
    seq.SetTarget(&child->GetGameObject()).SetUpdate(true);
    // The endless swing between 0 and 20 degrees has no end a sequence could wait for, so it
    // starts as its own tween once the pop-in is done. The item may be gone by then, hence the
    // weak reference.
    seq.OnComplete([w = engine::WeakRef<engine::GameObject>(&child->GetGameObject())] {
        if (engine::GameObject* g = w.Get())
            tw::DoRotate(g->GetTransform(), 20.f, 0.3f)
                .SetEase(tw::Ease::Linear)
                .SetLoops(-1, tw::LoopType::Yoyo)
                .SetUpdate(true);
    });
}

bool BonusEventPanel::Tap() {
    if (Hiding()) return false;
    btnNum += 1;
    AdShow::AdVibShort();
    PlayTapSound();
    // With btnMax at 5, the second tap in quick succession shows 2 / 5 = 0.4.
    if (fdSlider) fdSlider->SetValueWithoutNotify(std::clamp(btnNum / static_cast<float>(btnMax), 0.f, 1.f));
    // Only the tap that fills the bar goes on from here and returns true, which tells the caller
    // that the event is over.
    if (btnNum < static_cast<float>(btnMax)) return false;
    if (fdSlider) fdSlider->SetValueWithoutNotify(1.f);
    // Emptied so that taps arriving after the full bar start from nothing and do not ask for
    // another video.
    btnNum = 0;
    Log::Info("请求视频，需要制定类型 JOperate.LBR或JOperate.RP");
    // Bound to nothing: the panel is gone by the time the video answers.
    AdShow::AdVideo(VideoName(), nullptr, [](bool ok) {
        if (!ok) return;
        Log::Info("获得道具");
        BonusEventPanel::GetReward();
    }, false);
    onDele();
    return true;
}

void BonusEventPanel::GetReward() {
    const TurnPanel::Prize prize = EventPrize(engine::Random::Range(0, 6));
    Log::Info("{}", prize.type == 1 ? fmt::format("奖励{}金币", prize.count) : fmt::format("奖励{}体力", prize.count));
    UIManager& ui = UIManager::Instance();
    // Static and unaware of which event was played, so it hides both kinds before the notice
    // opens.
    ui.HidePanel<FDPanel>();
    ui.HidePanel<FDYPanel>();
    PayReward(prize.type, prize.count);
}

void BonusEventPanel::onDele() {
    UIManager& ui = UIManager::Instance();
    // The panel registry goes by type, so the concrete class has to be found before the hide.
    if (dynamic_cast<FDPanel*>(this)) ui.HidePanel<FDPanel>();
    else ui.HidePanel<FDYPanel>();
}

const char* FDPanel::VideoName() const { return "Random props"; }
const char* FDYPanel::VideoName() const { return "Lucky bag rain"; }

void FDPanel::Init() {
    // The upper bound is exclusive: 3 to 7 taps fill the bar.
    btnMax = engine::Random::Range(3, 8);
    showBtns();
    Bind(closeBtn, [] { UIManager::Instance().HidePanel<FDPanel>(); });
    Bind(openBtn, [this] { onBtn(); });
    if (fdSlider) fdSlider->SetValueWithoutNotify(0);
}

void FDPanel::ShowPanel() {
    BonusEventPanel::ShowPanel();
    for (engine::GameObject* g : FdTypeObj) ShowObject(g, false);
    // One index picks the item, its text and its button label, so FdTypeObj and both tables below
    // must keep the same order: bag, box, balloon, shake.
    fdIndex = engine::Random::Range(0, 4);
    ShowItem(FdTypeObj[static_cast<size_t>(fdIndex)]);
    static constexpr TextKey kContext[4] = {"event.bag_text"_txt, "event.box_text"_txt, "event.balloon_text"_txt,
                                            "event.shake_text"_txt};
    static constexpr TextKey kButton[4] = {"event.bag_button"_txt, "event.box_button"_txt, "event.balloon_button"_txt,
                                           "event.shake_button"_txt};
    if (fdContext) fdContext->SetText(Tr(kContext[fdIndex]));
    if (fdBtnText) fdBtnText->SetText(Tr(kButton[fdIndex]));
}

void FDPanel::Update() {
    // The bar falls back by a tenth of a tap every tenth of a second of real time.
    fallClock += engine::Time::UnscaledDeltaTime();
    // Works off whole steps and keeps the rest: a frame of 0.35 s takes three steps and leaves
    // about 0.05 s. In total a full tap is lost each second, so the bar fills only when tapping is
    // faster than that.
    while (fallClock >= 0.1f) {
        fallClock -= 0.1f;
        if (btnNum < static_cast<float>(btnMax)) {
            btnNum = std::max(0.f, btnNum - 0.1f);
            if (fdSlider) fdSlider->SetValueWithoutNotify(std::clamp(btnNum / static_cast<float>(btnMax), 0.f, 1.f));
        }
    }
}

void FDPanel::onBtn() { Tap(); }

void FDYPanel::Init() {
    btnMax = engine::Random::Range(3, 8);
    showBtns();
    ShowObject(OpenForm, true);
    ShowObject(FDYForm, false);
    Bind(closeBtn, [] { UIManager::Instance().HidePanel<FDYPanel>(); });
    Bind(openBtn, [this] { ShowRain(); });
    Bind(formBtn, [this] { ShowRain(); });
}

void FDYPanel::ShowRain() {
    ShowObject(OpenForm, false);
    ShowObject(FDYForm, true);
    // The opening page's button is gone: keys and the gamepad land on the rain's first control.
    firstSelected = nullptr;
}

void FDYPanel::ShowPanel() {
    BonusEventPanel::ShowPanel();
    ShowItem(fdItem);
}

void FDYPanel::OnBtnClick() {
    Log::Info("福袋雨:{}", btnNum + 1);
    // The tap that fills the bar also clears the bags still falling; earlier taps leave them
    // alone.
    if (Tap() && rainAnime) rainAnime->ClearBtn();
}

// [SECTION] the rain

engine::Button* RainAnime::InitBtn() {
    engine::RectTransform* parent = bagParent ? bagParent : &engine::RectTransform::Of(GetGameObject());
    if (!makeBag) return nullptr;
    engine::Button* bag = makeBag(*parent);
    if (!bag) return nullptr;
    engine::Transform& t = bag->GetTransform();
    const float s = engine::Random::Range(0.8f, 1.2f);
    t.SetLocalScale(glm::vec3(s, s, 0));
    const std::vector<glm::vec2>& points = DownType ? italicPostions : downPostions;
    // Start points are used in turn: with three points the index runs 0, 1, 2 and then wraps to 0.
    // The test also covers a list shorter than the index, and an empty list starts the bag at the
    // origin.
    if (index >= points.size()) index = 0;
    const glm::vec2 start = points.empty() ? glm::vec2(0) : points[index];
    engine::RectTransform::Of(bag->GetGameObject()).SetAnchoredPosition(start);
    engine::WeakRef<engine::GameObject> w(&bag->GetGameObject());
    bag->onClick.Subscribe([w] {
        // The tap is counted first. It may clear all bags, this one included, so the bag is
        // reached through its weak reference afterwards.
        if (FDYPanel* p = UIManager::Instance().FindPanel<FDYPanel>()) p->OnBtnClick();
        if (engine::GameObject* g = w.Get()) engine::Destroy(g);
    });
    buttons.push_back(w);
    return bag;
}

void RainAnime::DieBtn(engine::GameObject* bag) {
    if (!bag) return;
    // Also drops entries whose bag was tapped away earlier, since the click handler destroys a bag
    // without touching this list.
    std::erase_if(buttons, [bag](const engine::WeakRef<engine::GameObject>& w) { return w.Get() == bag || !w.Get(); });
    engine::Destroy(bag);
}

void RainAnime::ClearBtn() {
    for (engine::WeakRef<engine::GameObject>& w : buttons)
        if (engine::GameObject* g = w.Get()) engine::Destroy(g);
    buttons.clear();
}

int RainAnime::LiveBags() const {
    // Tapped bags can remain as empty references, so the size of the list would count too many.
    return static_cast<int>(std::count_if(buttons.begin(), buttons.end(), [](const auto& w) { return w.Get() != nullptr; }));
}

void RainAnime::Start() {
    spawnClock = createSpeed;  // the first bag falls at once
    secondClock = 0;
    if (timeText) timeText->SetText(std::to_string(time));
}

void RainAnime::Update() {
    if (ended) return;
    const float dt = engine::Time::UnscaledDeltaTime();
    spawnClock += dt;
    // Subtracting the interval keeps the rate even on slow frames: at createSpeed 0.5 a frame that
    // brings the clock to 1.2 makes two bags and leaves 0.2. The loop ends only by lowering the
    // clock, so createSpeed must be above zero.
    while (time > 0 && spawnClock >= createSpeed) {
        spawnClock -= createSpeed;
        if (engine::Button* bag = InitBtn()) {
            engine::RectTransform& rt = engine::RectTransform::Of(bag->GetGameObject());
            const glm::vec2 start = rt.GetAnchoredPosition();
            // The slanted rain moves left as far as it falls: from (300, 500) with DidLine 800 a
            // bag ends at (-500, -300). Straight rain keeps its x.
            const glm::vec2 end = DownType ? start - glm::vec2(DidLine, DidLine) : glm::vec2(start.x, start.y - DidLine);
            // Used as the length of the fall in seconds, so larger values make slower bags.
            const float seconds = engine::Random::Range(minDownSpeed, maxDownSpeed);
            engine::WeakRef<RainAnime> self(this);
            engine::WeakRef<engine::GameObject> w(&bag->GetGameObject());
            tw::DoAnchorPos(rt, end, seconds)
                .SetEase(tw::Ease::Linear)
                .SetUpdate(true)
                .OnComplete([self, w] {
                    // The fall can outlast this component; a bag that lands without it is
                    // destroyed directly, as there is no list left to update.
                    RainAnime* r = self.Get();
                    if (engine::GameObject* g = w.Get()) {
                        if (r) r->DieBtn(g);
                        else engine::Destroy(g);
                    }
                });
        }
        // Moves on even when no bag could be made, so the next one takes the next start point.
        ++index;
    }
    secondClock += dt;
    while (time > 0 && secondClock >= 1.f) {
        secondClock -= 1.f;
        --time;
        if (timeText) timeText->SetText(std::to_string(time));
    }
    if (time <= 0) {
        // Set before the hide, so later frames stop at the top and the end runs once.
        ended = true;
        Log::Info("红包雨结束");
        UIManager::Instance().HidePanel<FDYPanel>();
        ClearBtn();
    }
}

// [SECTION] the host's event objects

void FDPanel::EndSceneObject() {
    // Removes the host's object along with its panel; while that object lives, Open() stays true
    // and a new one destroys itself in Start.
    if (engine::GameObject* g = FDScene::live.Get()) engine::Destroy(g);
    FDScene::live.Reset();
}
void FDYPanel::EndSceneObject() {
    if (engine::GameObject* g = FDYScene::live.Get()) engine::Destroy(g);
    FDYScene::live.Reset();
}

bool FDScene::Open() {
    FDPanel* p = UIManager::Instance().FindPanel<FDPanel>();
    // Open while the host's object lives or the panel is on screen; a panel already hiding no
    // longer counts.
    return live.Get() != nullptr || (p && !p->Hiding() && p->GetGameObject().ActiveSelf());
}
bool FDYScene::Open() {
    FDYPanel* p = UIManager::Instance().FindPanel<FDYPanel>();
    return live.Get() != nullptr || (p && !p->Hiding() && p->GetGameObject().ActiveSelf());
}

void FDScene::Start() {
    // The first object keeps the event. A second one arriving meanwhile destroys itself and leaves
    // the live reference alone.
    if (live.Get() && live.Get() != &GetGameObject()) {
        Log::Info("the random-props event is already open");
        engine::Destroy(&GetGameObject());
        return;
    }
    live = &GetGameObject();
    UIManager::Instance().ShowPanel<FDPanel>();
}

void FDYScene::Start() {
    if (live.Get() && live.Get() != &GetGameObject()) {
        Log::Info("the lucky-bag rain is already open");
        engine::Destroy(&GetGameObject());
        return;
    }
    // Registered before the panel shows, so Open() already holds while the panel is being built.
    live = &GetGameObject();
    UIManager::Instance().ShowPanel<FDYPanel>();
}

}  // namespace nf
