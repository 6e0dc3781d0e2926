// The free rewards: the sign-in calendar against its stored state and the clock (every day of the week
// and the day after, a missed day made up, a future day refused, clocks set back and forward, the old
// date text), the wheel's draw and what a spin pays, the host's bonus events (opened once, paid after
// their video, the game held while they are open).
#include <gtest/gtest.h>

#include <set>

#include "game/shell/AdShow.h"
#include "game/shell/AdViews.h"
#include "game/shell/panels/HomePanels.h"
#include "game/shell/panels/RewardPanels.h"
#include "game/shell/panels/SmallPanels.h"
#include "game/shell/panels/PanelFixture.h"
#include "platform/core/Pause.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace {

using namespace nf;

// Drives the free rewards from the stored calendar up to the panels a player taps. The calendar
// tests call the sign-in logic directly, moving the fixture's clock and loading the store again.
// The later tests open a panel, tap its buttons, let simulated time run for animations and videos,
// and dismiss the reward notice before going on. Clock, preference store, balances and time scale
// are shared, so the steps inside a test depend on the ones before them.
constexpr int64_t kDay = 86400;

class RewardPanelsTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        RegisterShellContent();
        ShellRules::FirstRunGrant();
        // Noon, so that a whole number of days from here stays on calendar days in any time zone.
        now = 1'798'200'000 - 1'798'200'000 % kDay + 12 * 3600;
        // The start is kept apart from the clock, so a step can set the time as an offset from the
        // first day in either direction: start + 3 * kDay is day index 3, start - 365 * kDay is a
        // year before it.
        start = now;
    }
    UIManager& ui = UIManager::Instance();
    int64_t start = 0;

    // A panel counts as shown when it is active, has finished its initialisation and is not on its
    // way out. Null therefore covers a panel that was never opened as well as one that is still
    // closing.
    template <class P>
    P* Shown() {
        P* p = ui.FindPanel<P>();
        return p && p->GetGameObject().ActiveInHierarchy() && p->InitDone() && !p->Hiding() ? p : nullptr;
    }
    // Dismisses the reward notice (its collect button); false when none is shown.
    bool Collect() {
        // The notice gets two frames to appear and, after the tap, 0.7 s to go away, so the caller
        // goes on with the panel underneath.
        Frames(2);
        TipsPanel* tips = Shown<TipsPanel>();
        if (!tips) return false;
        Click(*tips->getBtn);
        Seconds(0.7f);
        return true;
    }
};

// [SECTION] sign-in

TEST_F(RewardPanelsTest, SignInDaysAgainstStoredStateAndClock) {
    struct Step {
        int day;          // calendar days after the first sign-in (the clock)
        const char* act;  // "sign" or "makeup:<day index>"
        int paid;         // coins the step pays
        const char* why;
    };
    // One calendar store runs through the whole table, so the order of the rows matters: day 3 can
    // be made up at offset 3 because nothing was signed at offset 2. The texts count days from 1,
    // while the day column and the make-up index count from 0, so makeup:2 is day 3 and pays 600.
    const Step steps[] = {
        {0, "sign", 200, "day 1 pays 200 and starts the week"},
        {0, "sign", 0, "signing twice on one day pays nothing"},
        {-1, "sign", 0, "a clock set back before the first day pays nothing"},
        {1, "sign", 400, "day 2"},
        {1, "makeup:1", 0, "today is no missed day"},
        {3, "makeup:3", 0, "today cannot be made up"},
        {3, "makeup:4", 0, "a future day cannot be made up"},
        {3, "sign", 700, "day 4 (day 3 missed)"},
        {3, "makeup:2", 600, "the missed day 3 made up"},
        {3, "makeup:2", 0, "a made-up day pays once"},
        {2, "sign", 0, "the clock set back a day onto a signed day pays nothing"},
        {4, "sign", 900, "day 5"},
        {5, "sign", 1000, "day 6"},
        {6, "sign", 5000, "day 7"},
        {6, "sign", 0, "day 7 twice"},
        {7, "sign", 0, "day 8: the week is over and stays complete"},
        {372, "sign", 0, "a year later: nothing to sign"},
        {-365, "sign", 0, "a year back: nothing"},
        {0, "sign", 0, "back to the first day: nothing"},
    };
    BrawnManager& b = BrawnManager::Instance();
    SignInCalendar cal;
    for (const Step& s : steps) {
        now = start + s.day * kDay;
        // Loading again at each step makes the calendar work out its day from the store and the
        // moved clock.
        cal.Load();
        const int before = b.Coins();
        // Reset for each step, so a refused signing or make-up has to leave the amount at 0.
        int coins = 0;
        const std::string act = s.act;
        if (act == "sign") {
            // Sign and MakeUp report the amount and leave the paying to the caller. If they added
            // the coins themselves, the balance check below would see them twice.
            if (cal.Sign(coins) == SignInCalendar::SignResult::Paid) b.AddCoins(coins);
        } else {
            // The prefix "makeup:" is seven characters long, so substr(7) leaves the index:
            // "makeup:2" gives 2.
            if (cal.MakeUp(std::stoi(act.substr(7)), coins)) b.AddCoins(coins);
        }
        EXPECT_EQ(coins, s.paid) << s.why;
        EXPECT_EQ(b.Coins() - before, s.paid) << s.why;
    }
    // Every day signed, each paid once: 200 + 400 + 600 + 700 + 900 + 1000 + 5000.
    now = start + 8 * kDay;
    cal.Load();
    for (int i = 0; i < SignInCalendar::kDays; ++i) EXPECT_EQ(cal.State(i), SignInCalendar::kSigned) << i;
    // Six days were signed on the day itself (indexes 0, 1, 3, 4, 5 and 6) and one was made up,
    // and the stored count is 6.
    EXPECT_EQ(engine::Prefs::GetInt("checkDayCount"), 6);
    // The week stays anchored to the first signing: neither the clock set back nor the jump a year
    // ahead may move the stored date.
    EXPECT_EQ(engine::Prefs::GetString("checkDay"), SignInCalendar::DateText(start));
}

TEST_F(RewardPanelsTest, AWeekSkippedLeavesOnlyMissedDaysToMakeUpAndTheStoreReadsBack) {
    SignInCalendar cal;
    int coins = 0;
    cal.Load();
    ASSERT_EQ(cal.Sign(coins), SignInCalendar::SignResult::Paid);
    now = start + 30 * kDay;  // a month away
    cal.Load();
    // Thirty days on, the index is held at 7, one past the last day. Signing is refused from
    // there, while the six missed days stay open to be made up.
    EXPECT_EQ(cal.Today(), 7);
    EXPECT_EQ(cal.Sign(coins), SignInCalendar::SignResult::WeekOver);
    for (int d = 1; d < 7; ++d) EXPECT_TRUE(cal.CanMakeUp(d)) << d;
    EXPECT_FALSE(cal.CanMakeUp(0));
    ASSERT_TRUE(cal.MakeUp(6, coins));
    // A make-up pays the amount of the missed day itself, here that of day 7.
    EXPECT_EQ(coins, 5000);
    // What another reader of the store sees.
    SignInCalendar again;
    // A second calendar object shows that the make-up reached the store and is not just held by
    // the first object.
    again.Load();
    EXPECT_EQ(again.State(6), SignInCalendar::kSigned);
    EXPECT_FALSE(again.CanMakeUp(6));
    EXPECT_EQ(engine::Prefs::GetInt("CheckInRecord6"), 2);
}

TEST_F(RewardPanelsTest, TheFirstDayStoredInTheOldTextFormIsReadOnceAndUnreadableCountsAsToday) {
    engine::Prefs::SetInt("checkDayCount", 1);
    engine::Prefs::SetInt("CheckInRecord0", 2);
    const std::string iso = SignInCalendar::DateText(start - 2 * kDay);
    // The ISO text has year, month and day at fixed positions, and stoi drops leading zeros, so
    // the old texts below come out without padding.
    const int y = std::stoi(iso.substr(0, 4)), m = std::stoi(iso.substr(5, 2)), d = std::stoi(iso.substr(8, 2));
    // The day number here is above 12 in any time zone, so month and day cannot be mistaken for
    // each other in the first form.
    for (const std::string& old : {fmt::format("{}/{}/{}", m, d, y), fmt::format("{}/{}/{}", y, m, d)}) {
        engine::Prefs::SetString("checkDay", old);
        SignInCalendar cal;
        cal.Load();
        EXPECT_EQ(cal.Today(), 2) << old;
        EXPECT_EQ(engine::Prefs::GetString("checkDay"), iso) << "rewritten as ISO: " << old;
    }
    engine::Prefs::SetString("checkDay", "not a date");
    SignInCalendar cal;
    cal.Load();
    EXPECT_EQ(cal.Today(), 0);
    int coins = 0;
    // The record of day 0 is still 2 from the top of the test, so falling back to today does not
    // open a second payment for that day.
    EXPECT_EQ(cal.Sign(coins), SignInCalendar::SignResult::AlreadySigned) << "day 0 is signed already";
    EXPECT_EQ(engine::Prefs::GetString("checkDay"), SignInCalendar::DateText(start));
    EXPECT_GT(engine::Log::WarningCount(), 0);
}

TEST_F(RewardPanelsTest, ThePanelSignsTodayAndMakesUpAMissedDayByVideo) {
    BrawnManager& b = BrawnManager::Instance();
    const int coins0 = b.Coins();
    SignPanel* sign = ui.ShowPanel<SignPanel>();
    ASSERT_NE(sign, nullptr);
    Seconds(1.1f);
    ASSERT_EQ(sign->checkInButtons.size(), 7u);
    EXPECT_TRUE(sign->checkInButtons[0].todayMark->ActiveSelf());
    EXPECT_TRUE(sign->checkInButtons[3].laterMark->ActiveSelf());
    Click(*sign->signBtn);
    ASSERT_TRUE(Collect()) << "the reward notice shows";
    EXPECT_EQ(b.Coins(), coins0 + 200);
    EXPECT_TRUE(sign->checkInButtons[0].signedMark->ActiveSelf());
    EXPECT_FALSE(sign->signBtn->GetInteractable());
    MainPanel* home = ui.FindPanel<MainPanel>();
    // The home panel need not exist in this test, so its coin text is compared when it does.
    if (home && home->coins) {
        EXPECT_EQ(home->coins->GetText(), std::to_string(b.Coins()));
    }

    // Two days after the first signing, index 1 is missed, index 2 is today and index 3 lies
    // ahead. The panel is closed and shown again to draw the calendar for the new day.
    ui.HidePanel<SignPanel>();
    Seconds(0.7f);
    now = start + 2 * kDay;
    sign = ui.ShowPanel<SignPanel>();
    Seconds(1.1f);
    EXPECT_TRUE(sign->checkInButtons[1].makeUpMark->ActiveSelf());
    EXPECT_FALSE(sign->checkInButtons[3].button->GetInteractable()) << "a future day takes no tap";
    // Empties the list of messages sent to the host, so the check below can be met just by what
    // the tap sends.
    TakeSent();
    Click(*sign->checkInButtons[1].button);
    EXPECT_TRUE(Contains(TakeSent(), "TestADShowVideo(sign)"));
    Seconds(1.5f);
    ASSERT_TRUE(Collect());
    EXPECT_EQ(b.Coins(), coins0 + 200 + 400);
    EXPECT_TRUE(sign->checkInButtons[1].signedMark->ActiveSelf());

    // A video not watched makes up nothing.
    host->Settings().videoSucceeds = false;
    sign->OnMakeUpVideo(1, false);
    Seconds(0.5f);
    EXPECT_EQ(b.Coins(), coins0 + 600);
}

// [SECTION] wheel

TEST_F(RewardPanelsTest, TheWheelDrawsEverySlotButTheEighthAndPaysWhatItShows) {
    // A fixed seed makes the 2000 draws repeat from run to run, so whether all seven ids turn up
    // does not depend on luck.
    engine::Random::InitState(7);
    std::set<int> drawn;
    for (int i = 0; i < 2000; ++i) drawn.insert(TurnPanel::GetDwId());
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));

    BrawnManager& b = BrawnManager::Instance();
    // 500 is exactly the price of a spin. The balance drops to 0 at the tap, before the wheel
    // stops, which lets the prize check below read a coin prize straight from the balance.
    b.SetCoins(500);
    const int brawns = b.Brawns();
    TurnPanel* wheel = ui.ShowPanel<TurnPanel>();
    ASSERT_NE(wheel, nullptr);
    Seconds(1.1f);
    EXPECT_EQ(wheel->price->GetText(), "X500");
    Click(*wheel->coinDrawBtn);
    EXPECT_EQ(b.Coins(), 0) << "exactly the price: spent";
    EXPECT_TRUE(wheel->Spinning());
    for (engine::Button* btn : {wheel->coinDrawBtn, wheel->adDrawBtn, wheel->closeBtn})
        EXPECT_FALSE(btn->GetInteractable()) << "disabled during the spin";
    Seconds(4.2f);
    EXPECT_FALSE(wheel->Spinning());
    const TurnPanel::Prize prize = TurnPanel::SlotPrize(wheel->dwId);
    // The slot drawn rests under the pointer.
    const float rest = std::fmod(std::fmod(wheel->Rotation(), 360.f) + 360.f, 360.f);
    // The rotation is first brought into 0 to 360, whatever its sign or number of turns: -90
    // becomes 270. Slots are 45 degrees apart from slot 1 at 0, so slot 3 rests at 90 and slot 7
    // at 270.
    EXPECT_NEAR(rest, 45.f * static_cast<float>(wheel->dwId - 1), 0.5f);
    EXPECT_FALSE(wheel->coinDrawBtn->GetInteractable()) << "still disabled until the notice is dismissed";
    ASSERT_TRUE(Collect());
    // Type 1 is paid in coins, other prizes in stamina. Stamina did not start at 0, so it is
    // compared with the amount noted before the spin.
    EXPECT_EQ(prize.type == 1 ? b.Coins() : b.Brawns() - brawns, prize.count);
    EXPECT_TRUE(wheel->coinDrawBtn->GetInteractable());

    // Not enough coins: the get-coins panel opens, nothing is spent.
    b.SetCoins(499);
    Click(*wheel->coinDrawBtn);
    EXPECT_FALSE(wheel->Spinning());
    EXPECT_EQ(b.Coins(), 499);
    // No frame runs between the tap and this check, so it asks whether the panel is registered and
    // not whether it has finished opening.
    EXPECT_TRUE(ui.IsRegistered<GetCoinsPanel>());
}

TEST_F(RewardPanelsTest, TheFiveSpinVideoPlaysFiveSpinsEachWaitingForItsNotice) {
    TurnPanel* wheel = ui.ShowPanel<TurnPanel>();
    ASSERT_NE(wheel, nullptr);
    Seconds(1.1f);
    BrawnManager& b = BrawnManager::Instance();
    const int coins = b.Coins(), brawns = b.Brawns();
    Click(*wheel->adDrawBtn);
    Seconds(1.5f);  // the video
    int paidCoins = 0, paidBrawns = 0;
    for (int spin = 0; spin < 5; ++spin) {
        // From the second round on, this also shows that dismissing the notice started the next
        // spin, within the 0.7 s that Collect waits.
        ASSERT_TRUE(wheel->Spinning()) << "spin " << spin;
        Seconds(4.2f);
        EXPECT_FALSE(wheel->Spinning());
        Seconds(2.f);
        EXPECT_FALSE(wheel->Spinning()) << "the next spin waits for the notice";
        // The prize is read before the notice is dismissed, because the next spin starts during
        // that wait and may already have changed dwId.
        const TurnPanel::Prize prize = TurnPanel::SlotPrize(wheel->dwId);
        (prize.type == 1 ? paidCoins : paidBrawns) += prize.count;
        ASSERT_TRUE(Collect()) << "spin " << spin;
    }
    Seconds(5.f);
    EXPECT_FALSE(wheel->Spinning()) << "five spins only";
    // The coin change equals the coin prizes alone, so spins paid by video take no coins.
    EXPECT_EQ(b.Coins() - coins, paidCoins);
    EXPECT_EQ(b.Brawns() - brawns, paidBrawns);
}

// [SECTION] bonus events

TEST_F(RewardPanelsTest, AnEventStartedTwiceWhileOpenOpensOnceHoldsTheGameAndPaysAfterItsVideo) {
    JOperateFunction* events = engine::FindObjectOfType<JOperateFunction>(true);
    ASSERT_NE(events, nullptr);
    events->AcceptOperate(JOperate::RP);
    Frames(2);
    events->AcceptOperate(JOperate::RP);
    Frames(2);
    // Counts the panels themselves, because a lookup by type returns a single one and would not
    // reveal a second.
    int open = 0;
    for (BasePanel* p : BasePanel::All())
        if (dynamic_cast<FDPanel*>(p)) ++open;
    EXPECT_EQ(open, 1);
    FDPanel* fd = Shown<FDPanel>();
    ASSERT_NE(fd, nullptr);
    EXPECT_EQ(engine::Time::GetTimeScale(), 0.f) << "the game is held while the event is open";
    EXPECT_GE(fd->btnMax, 3);
    EXPECT_LE(fd->btnMax, 7);
    EXPECT_TRUE(fd->FdTypeObj[static_cast<size_t>(fd->fdIndex)]->ActiveSelf());
    EXPECT_EQ(fd->closeBtn->GetTransform().GetLocalScale().x, 0.f) << "the close button comes after 5 s";
    // The time scale is 0 here, so the close button's delay and growth have to run on unscaled
    // time.
    Seconds(5.5f);
    EXPECT_NEAR(fd->closeBtn->GetTransform().GetLocalScale().x, 1.f, 0.01f);

    // Taps in quick succession fill it; the bar falls back while nobody taps.
    Click(*fd->openBtn);
    const float one = fd->btnNum;
    Seconds(1.f);
    EXPECT_LT(fd->btnNum, one);
    TakeSent();
    const BrawnManager& b = BrawnManager::Instance();
    const int coins = b.Coins(), brawns = b.Brawns();
    // btnMax is at most 7, as checked above, so eight quick taps are enough. The loop ends early
    // once the panel is no longer shown.
    for (int i = 0; i < 8 && Shown<FDPanel>(); ++i) Click(*fd->openBtn);
    EXPECT_TRUE(Contains(TakeSent(), "ADShowVideo(Random props)"));
    EXPECT_EQ(Shown<FDPanel>(), nullptr) << "the panel closes at the video";
    Seconds(0.1f);
    EXPECT_EQ(engine::Time::GetTimeScale(), 1.f);
    Seconds(1.5f);
    ASSERT_TRUE(Collect()) << "the watched video pays";
    // The event may pay coins or stamina, so the two gains are added and their sum has to be
    // positive.
    EXPECT_GT(b.Coins() - coins + b.Brawns() - brawns, 0);

    // Open again after it ended.
    events->AcceptOperate(JOperate::RP);
    Frames(2);
    EXPECT_NE(ui.FindPanel<FDPanel>(), nullptr);
}

TEST_F(RewardPanelsTest, TheBagRainFallsForTwentySecondsAndEndsWithTheGameGoingOn) {
    JOperateFunction* events = engine::FindObjectOfType<JOperateFunction>(true);
    ASSERT_NE(events, nullptr);
    events->AcceptOperate(JOperate::LBR);
    Frames(2);
    events->AcceptOperate(JOperate::LBR);
    Frames(2);
    FDYPanel* rain = Shown<FDYPanel>();
    ASSERT_NE(rain, nullptr);
    EXPECT_TRUE(rain->OpenForm->ActiveSelf());
    // A count this high cannot be reached by tapping, which leaves the time limit as the way the
    // rain ends.
    rain->btnMax = 1000;  // nobody taps them all: the rain runs out
    Seconds(1.1f);
    Click(*rain->openBtn);
    EXPECT_TRUE(rain->FDYForm->ActiveSelf());
    Seconds(2.f);
    EXPECT_GT(rain->rainAnime->LiveBags(), 0);
    EXPECT_EQ(engine::Time::GetTimeScale(), 0.f);
    // With the 2 s above this makes 21 s, just past the twenty seconds of rain.
    Seconds(19.f);
    EXPECT_EQ(Shown<FDYPanel>(), nullptr);
    Seconds(1.f);
    EXPECT_EQ(engine::Time::GetTimeScale(), 1.f);
    // The event was started twice, so a hold taken for the second start and not given back would
    // show up in this count.
    EXPECT_EQ(engine::PauseService::Count(), 0);
}

TEST_F(RewardPanelsTest, TheHostsOperationMessageAndTheWindowsKeysStartTheEvents) {
    // The host answers the menu's operation point with its configured event.
    host->Settings().operate = JOperate::LBR;
    // The request goes out to the simulated host, whose answer comes back as a message, so the
    // rain opens some time after this call.
    AdShow::AdReqOperate(1);
    Seconds(0.5f);
    ASSERT_NE(Shown<FDYPanel>(), nullptr) << "callAcceptOperate \"Lucky bag rain\" opens the rain";
    // Hiding the panel from outside, without playing the event, has to release the hold on the
    // game as well.
    ui.HidePanel<FDYPanel>();
    Seconds(0.7f);
    EXPECT_EQ(engine::Time::GetTimeScale(), 1.f);
    // In the running window, F7 makes the simulated host send "Random props".
    engine::InputSystem::Get().InjectKeyTap(engine::Key::F7);
    Seconds(0.5f);
    EXPECT_NE(Shown<FDPanel>(), nullptr);
    // An operation this game does not know changes nothing.
    host->Answer("callAcceptOperate", "Free lunch");
    Seconds(0.5f);
    EXPECT_EQ(Shown<FDYPanel>(), nullptr);
}

}  // namespace
