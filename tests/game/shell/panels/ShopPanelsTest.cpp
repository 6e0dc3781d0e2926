// The character shop, the upgrades and the gift pack driven through their buttons with the simulated
// host and the real preference file: what too few coins, the exact price, the last level, a video closed
// early and a restart do to what the player owns.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "content/shell/HostOverlay.h"
#include "game/shell/ShellUpgrades.h"
#include "game/shell/panels/HomePanels.h"
#include "game/shell/panels/PanelFixture.h"
#include "game/shell/panels/ShopPanels.h"
#include "game/shell/panels/SmallPanels.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "platform/input/InputDevices.h"

namespace {

using namespace nf;

// Plays the shop, the upgrades and the gift pack through their buttons and compares balances,
// ownership, button marks and the preference file afterwards. A test usually opens a panel, taps a
// control, lets frames or seconds pass, and reads the result from the panel and from the store.
// Reloading the preferences stands for a restart, and direct calls to panel methods cover actions
// whose button is not on offer. The last tests check that controls can be reached by moves and
// that keyboard, gamepad and touch can each complete a purchase or claim.
class ShopPanelsTest : public paneltest::PanelTest {
protected:
    // The base fixture comes first. The first-run grant then gives the balance the tests count
    // from: 0 coins and 10 stamina.
    void SetUp() override {
        PanelTest::SetUp();
        RegisterShellContent();
        ShellRules::FirstRunGrant();
    }
    // Reads the file on disk and not the values in memory, so a test can tell what was really
    // written. A file that does not exist reads as an empty string.
    static std::string PrefsFile() {
        std::ifstream in(std::filesystem::path(engine::Paths::PersistentDataPath()) / "prefs.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A null reference counts as not active, so a control that is absent and one that is hidden
    // give the same answer.
    static bool Active(engine::Component* c) { return c && c->GetGameObject().ActiveInHierarchy(); }
    static bool Active(engine::GameObject* g) { return g && g->ActiveInHierarchy(); }
    // Shows the panel and waits 1.2 s, so its opening is over before a test taps anything. The
    // pointer holds for this visit; tests take a new one after closing.
    template <class P>
    P* Open() {
        P* p = ui.ShowPanel<P>();
        Seconds(1.2f);
        return p;
    }
    // Hides the panel and lets 0.8 s pass for it to go away before the next one is opened.
    template <class P>
    void Close() {
        ui.HidePanel<P>();
        Seconds(0.8f);
    }
    UIManager& ui = UIManager::Instance();
};

TEST_F(ShopPanelsTest, TooFewCoinsOpenTheCoinsPanelAndChangeNothing) {
    BrawnManager& b = BrawnManager::Instance();
    struct Case {
        const char* what;
        std::function<ShellPanel*()> open;
        std::function<engine::Button*(ShellPanel*)> button;
        std::function<int(ShellPanel*)> price;
        std::function<int()> owned;
        std::function<void()> close;
    };
    // Both purchases go through the same checks, so a row supplies how to open the panel, find the
    // button, read the price and read what is owned. The price comes from the panel, which keeps
    // the test valid when the catalogue changes.
    const Case cases[] = {
        {"the witch", [this] { return Open<ShopPanel>(); },
         [](ShellPanel* p) { return static_cast<ShopPanel*>(p)->skinItems.at(1)->buyBtn; },
         [](ShellPanel* p) { return static_cast<ShopPanel*>(p)->skinItems.at(1)->price; },
         [] { return ShellUpgrades::GetSkinState(1); }, [this] { Close<ShopPanel>(); }},
        {"an armour level", [this] { return Open<UpgradePanel>(); },
         [](ShellPanel* p) { return static_cast<UpgradePanel*>(p)->upgradeItems.at(0)->upBtn; },
         [](ShellPanel* p) { return static_cast<UpgradePanel*>(p)->upgradeItems.at(0)->price; },
         [] { return ShellUpgrades::GetLevel(UpgradeType::Armor); }, [this] { Close<UpgradePanel>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShellPanel* p = c.open();
        const int price = c.price(p);
        ASSERT_GT(price, 0);
        // One coin short is the closest refusal: a comparison that is off by one would let this
        // purchase through.
        b.SetCoins(price - 1);
        // Saved before the file is read, so the coins just set are already in the snapshot and a
        // later difference can come just from the tap.
        ASSERT_TRUE(engine::Prefs::Save());
        const std::string before = PrefsFile();
        Click(*c.button(p));
        Frames(2);
        EXPECT_EQ(b.Coins(), price - 1);
        // 0 stands for a locked character in the first row and for no level bought in the second.
        EXPECT_EQ(c.owned(), 0);
        EXPECT_TRUE(ui.IsRegistered<GetCoinsPanel>()) << "the get-coins panel opens";
        // Checked together with the file: a change waiting in memory would leave the file equal
        // for now and be written later.
        EXPECT_FALSE(engine::Prefs::HasUnsavedChanges());
        EXPECT_EQ(PrefsFile(), before) << "nothing stored";
        // The get-coins panel lies on top, so it is closed before the panel that opened it.
        Close<GetCoinsPanel>();
        c.close();
    }
}

TEST_F(ShopPanelsTest, TheFirstVisitOwnsTheHunterAndBuyingUsingMoveTheMarks) {
    BrawnManager& b = BrawnManager::Instance();
    TakeSent();
    ShopPanel* shop = Open<ShopPanel>();
    EXPECT_TRUE(Contains(TakeSent(), "ADShowNative(101)")) << "the common placement as it opens";
    SkinItem* hunter = shop->skinItems[0];
    SkinItem* witch = shop->skinItems[1];
    EXPECT_EQ(ShellUpgrades::GetSkinState(0), ShellUpgrades::InUse);
    // The default of -1 tells a stored 0 from a missing key, so this proves that the first visit
    // wrote the choice.
    EXPECT_EQ(engine::Prefs::GetInt("CurrentSkinNum", -1), 0);
    EXPECT_TRUE(Active(hunter->UsedBtn));
    EXPECT_FALSE(Active(hunter->buyBtn));
    EXPECT_TRUE(Active(witch->buyBtn));
    EXPECT_TRUE(Active(witch->priceObj));
    EXPECT_TRUE(Active(witch->lockMark));
    EXPECT_EQ(witch->priceText->GetText(), "X" + std::to_string(witch->price));

    // Exactly the price: bought, 0 left, owned but not in use.
    b.SetCoins(witch->price);
    Click(*witch->buyBtn);
    EXPECT_EQ(b.Coins(), 0);
    EXPECT_EQ(ShellUpgrades::GetSkinState(1), ShellUpgrades::Owned);
    EXPECT_EQ(shop->coins->GetText(), "0");
    EXPECT_TRUE(Active(witch->UseBtn));
    EXPECT_FALSE(Active(witch->UsedBtn));
    EXPECT_FALSE(Active(witch->buyBtn));
    EXPECT_EQ(engine::Prefs::GetInt("CurrentSkinNum", -1), 0) << "buying does not put it in use";
    EXPECT_FALSE(engine::Prefs::HasUnsavedChanges()) << "saved at once";

    // Buying it again costs nothing; a locked character cannot be put in use.
    b.SetCoins(1000);
    // The buy button is gone by now and character 2 has no use button, so the methods are called
    // directly. They have to refuse by themselves, whatever the buttons show.
    shop->Buy(1);
    shop->Use(2);
    EXPECT_EQ(b.Coins(), 1000);
    EXPECT_EQ(ShellUpgrades::GetSkinState(2), ShellUpgrades::Locked);

    Click(*witch->UseBtn);
    EXPECT_EQ(engine::Prefs::GetInt("CurrentSkinNum", -1), 1);
    EXPECT_TRUE(Active(witch->UsedBtn));
    EXPECT_TRUE(Active(hunter->UseBtn)) << "the previous one offers its use button again";
    // One character is in use at a time: choosing the witch sets the hunter back from in use to
    // owned.
    EXPECT_EQ(ShellUpgrades::GetSkinState(0), ShellUpgrades::Owned);

    // A later visit keeps what is stored.
    Close<ShopPanel>();
    EXPECT_TRUE(Contains(TakeSent(), "ADShowNative(106)")) << "the home placement as it closes";
    // The second visit runs the same opening code as the first, which must not put the hunter in
    // use again.
    shop = Open<ShopPanel>();
    EXPECT_EQ(ShellUpgrades::GetSkinState(0), ShellUpgrades::Owned);
    EXPECT_EQ(engine::Prefs::GetInt("CurrentSkinNum", -1), 1);
    EXPECT_TRUE(Active(shop->skinItems[1]->UsedBtn));
}

TEST_F(ShopPanelsTest, AChoiceStoredBeforeTheShopExistedStaysInUse) {
    // A version without the shop kept only the choice: the knight stays the player's.
    engine::Prefs::SetInt("CurrentSkinNum", 2);
    // The store holds a choice but no ownership records. Opening the shop has to derive them: the
    // chosen character becomes in use, the hunter owned, and the witch stays locked.
    ShopPanel* shop = Open<ShopPanel>();
    EXPECT_EQ(engine::Prefs::GetInt("CurrentSkinNum", -1), 2);
    EXPECT_EQ(ShellUpgrades::GetSkinState(2), ShellUpgrades::InUse);
    EXPECT_EQ(ShellUpgrades::GetSkinState(0), ShellUpgrades::Owned);
    EXPECT_EQ(ShellUpgrades::GetSkinState(1), ShellUpgrades::Locked);
    EXPECT_TRUE(Active(shop->skinItems[2]->UsedBtn));
    EXPECT_TRUE(Active(shop->skinItems[0]->UseBtn));
}

TEST_F(ShopPanelsTest, BuyingTheLastLevelDisablesTheItem) {
    BrawnManager& b = BrawnManager::Instance();
    // Far more than all levels cost together, so a purchase cannot fail for lack of coins.
    b.SetCoins(100000);
    UpgradePanel* up = Open<UpgradePanel>();
    UpgradeItem* health = up->upgradeItems[1];
    ASSERT_EQ(health->id, static_cast<int>(UpgradeType::Health));
    // At least two levels are needed for the check that the price does not rise from one level to
    // the next.
    ASSERT_GE(health->maxLevel, 2);
    EXPECT_EQ(health->LevelText->GetText(), "0/" + std::to_string(health->maxLevel));
    for (int i = 1; i <= health->maxLevel; ++i) {
        // The button has to be there before each purchase, including the last, and may go away
        // just after it.
        ASSERT_TRUE(Active(health->upBtn)) << "level " << i;
        Click(*health->upBtn);
        EXPECT_EQ(ShellUpgrades::GetLevel(UpgradeType::Health), i);
        // Counted from the starting sum, so a wrong charge at any level shows: after level 2
        // exactly two prices are gone.
        EXPECT_EQ(b.Coins(), 100000 - i * health->price) << "the same price for every level";
    }
    EXPECT_EQ(health->LevelText->GetText(), fmt::format("{0}/{0}", health->maxLevel));
    EXPECT_FALSE(Active(health->upBtn));
    EXPECT_FALSE(Active(health->priceObj));
    EXPECT_TRUE(Active(health->maxBtn));
    const int left = b.Coins();
    // The button is hidden at the last level, so the call goes straight to the method, which has
    // to keep to the limit itself.
    up->Upgrade(health->id);
    EXPECT_EQ(ShellUpgrades::GetLevel(UpgradeType::Health), health->maxLevel);
    EXPECT_EQ(b.Coins(), left) << "a maxed upgrade takes no coins";
    // The other items are untouched.
    EXPECT_EQ(ShellUpgrades::GetLevel(UpgradeType::Armor), 0);
    EXPECT_TRUE(Active(up->upgradeItems[0]->upBtn));
}

TEST_F(ShopPanelsTest, AGiftPackVideoClosedEarlyGrantsNothingAndAWatchedOneGrantsOnceAcrossRestarts) {
    BrawnManager& b = BrawnManager::Instance();
    // Long enough for the video to be still running after two frames, so that it can be closed
    // early.
    host->Settings().videoSeconds = 5;
    PackPanel* pack = Open<PackPanel>();
    ASSERT_TRUE(Active(pack->getPackBtn));
    EXPECT_FALSE(Active(pack->claimedMark));
    TakeSent();
    Click(*pack->getPackBtn);
    Frames(2);
    EXPECT_TRUE(Contains(TakeSent(), "TestADShowVideo(GetPackItem)"));
    ASSERT_TRUE(HostOverlayPresenter::Instance()->Shown());
    Click(*HostOverlayPresenter::Instance()->closeBtn);
    Frames(2);
    EXPECT_EQ(b.Coins(), 0);
    // 10 is the stamina from the first-run grant, untouched by the failed try.
    EXPECT_EQ(b.Brawns(), 10);
    EXPECT_FALSE(b.IsGetPack());
    EXPECT_TRUE(Contains(TakeSent(), "ADShowAlert(Failed to obtain Package!)"));
    EXPECT_TRUE(Active(pack->getPackBtn)) << "another try is offered";

    // The second video is short and left to run to its end within the one second waited below.
    host->Settings().videoSeconds = 0.3f;
    Click(*pack->getPackBtn);
    Seconds(1.f);
    EXPECT_EQ(b.Coins(), PackPanel::kCoins);
    // Stamina already stood at 10, where regeneration stops, and the gift still adds its full
    // amount on top.
    EXPECT_EQ(b.Brawns(), 10 + PackPanel::kBrawns) << "no stamina cap";
    EXPECT_TRUE(b.IsGetPack());
    EXPECT_FALSE(Active(pack->getPackBtn));
    EXPECT_TRUE(Active(pack->claimedMark));
    TipsPanel* tips = ui.FindPanel<TipsPanel>();
    ASSERT_NE(tips, nullptr) << "the reward notice";
    EXPECT_EQ(tips->countText->GetText(), "Starter Pack");
    // The notice gets time to finish opening before its button is tapped, and then time to leave
    // before it is looked up again.
    Seconds(1.2f);
    Click(*tips->getBtn);
    Seconds(1.f);
    EXPECT_FALSE(ui.IsRegistered<TipsPanel>());
    Close<PackPanel>();

    // A restart reads the file again: the pack stays claimed, and no path grants it twice.
    engine::Prefs::Reload();
    EXPECT_TRUE(b.IsGetPack());
    EXPECT_EQ(b.Coins(), PackPanel::kCoins);
    pack = Open<PackPanel>();
    EXPECT_FALSE(Active(pack->getPackBtn));
    // With the button hidden, the reward method and the video's success callback are called
    // directly. Each has to notice that the pack is claimed, or a late answer from the host would
    // pay again.
    pack->GetAllReward();
    pack->OnVideo(true);
    EXPECT_EQ(b.Coins(), PackPanel::kCoins);
    EXPECT_EQ(b.Brawns(), 10 + PackPanel::kBrawns);
}

TEST_F(ShopPanelsTest, PurchasesLevelsAndTheChoiceSurviveARestartThroughThePreferenceFile) {
    BrawnManager& b = BrawnManager::Instance();
    b.SetCoins(1000);
    ShopPanel* shop = Open<ShopPanel>();
    // The methods are used in place of taps, since this test is about storage. The 1000 coins have
    // to cover one character and three upgrade levels.
    shop->Buy(2);
    shop->Use(2);
    Close<ShopPanel>();
    UpgradePanel* up = Open<UpgradePanel>();
    up->Upgrade(static_cast<int>(UpgradeType::Damage));
    up->Upgrade(static_cast<int>(UpgradeType::Damage));
    up->Upgrade(static_cast<int>(UpgradeType::Healing));
    const int coins = b.Coins();
    Close<UpgradePanel>();

    const std::string file = PrefsFile();
    // The match is on the text as written, with one space after the colon. State 2 is in use and 1
    // is owned; upgrade keys end in the type's number, so ItemUpgrade3 is damage at level 2 and
    // ItemUpgrade2 healing at level 1.
    for (const char* key : {"\"ItemSkinNum2\": 2", "\"ItemSkinNum0\": 1", "\"CurrentSkinNum\": 2", "\"ItemUpgrade3\": 2",
                            "\"ItemUpgrade2\": 1"})
        EXPECT_NE(file.find(key), std::string::npos) << key << " in\n" << file;

    // Drops the values in memory and reads the file again, so the checks below see what was saved.
    engine::Prefs::Reload();
    EXPECT_EQ(b.Coins(), coins);
    EXPECT_EQ(ShellUpgrades::CurrentSkin(), 2);
    EXPECT_EQ(UpgradePanel::GetLevel(UpgradeType::Damage), 2);
    EXPECT_EQ(UpgradePanel::GetLevel(UpgradeType::Healing), 1);
    // Healing comes before damage although damage was bought first, and upgrades without a bought
    // level are left out.
    EXPECT_EQ(ShellUpgrades::BoughtSummary(), "Healing:1,Damage:2");
    // The panel is opened anew, so its texts are drawn from the reloaded store and not left over
    // from the purchases.
    up = Open<UpgradePanel>();
    EXPECT_EQ(up->upgradeItems[3]->LevelText->GetText(), fmt::format("2/{}", up->upgradeItems[3]->maxLevel));
    EXPECT_EQ(up->coins->GetText(), std::to_string(coins));
    Close<UpgradePanel>();
    shop = Open<ShopPanel>();
    EXPECT_TRUE(Active(shop->skinItems[2]->UsedBtn));
    EXPECT_TRUE(Active(shop->skinItems[0]->UseBtn));
    EXPECT_TRUE(Active(shop->skinItems[1]->buyBtn));
}

// The values the player is given: the catalogue's level n - 1 for a bought level n, 0 for nothing
// bought and for the revive, the last level for a stored level past the catalogue (error logged).
TEST_F(ShopPanelsTest, BoughtLevelsTurnIntoTheCataloguesValues) {
    const UpgradesDatabase* db = ShellUpgrades::Database();
    ASSERT_NE(db, nullptr);
    const UpgradeData* damage = db->GetUpgrade(UpgradeType::Damage);
    ASSERT_NE(damage, nullptr);
    struct Case {
        UpgradeType type;
        int level;
        float value;
        bool error;
    };
    // The expected values come from the catalogue itself. With five levels, a stored 5 gives entry
    // 4, and a stored 8 also gives entry 4 but logs an error. A negative level gives 0 and an
    // error, while the revive has no value and that is no error.
    const Case cases[] = {
        {UpgradeType::Damage, 0, 0.f, false},
        {UpgradeType::Damage, 1, damage->levels[0].value, false},
        {UpgradeType::Damage, damage->LevelsCount(), damage->levels.back().value, false},
        {UpgradeType::Damage, damage->LevelsCount() + 3, damage->levels.back().value, true},
        {UpgradeType::Damage, -2, 0.f, true},
        {UpgradeType::Revive, 1, 0.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} level {}", UpgradeTypeName(c.type), c.level));
        // Written straight to the store, because buying could not produce a level below zero or
        // past the last.
        engine::Prefs::SetInt(ShellUpgrades::UpgradeKey(static_cast<int>(c.type)), c.level);
        const int64_t errors = engine::Log::ErrorCount();
        EXPECT_FLOAT_EQ(UpgradePanel::GetUpgradeValue(c.type), c.value);
        // Compared with the count taken just before the call, so errors logged by earlier rows do
        // not matter.
        EXPECT_EQ(engine::Log::ErrorCount() > errors, c.error);
        // Set back to 0, so a bad level does not reach the next row.
        engine::Prefs::SetInt(ShellUpgrades::UpgradeKey(static_cast<int>(c.type)), 0);
    }
    errorsBefore = engine::Log::ErrorCount();  // the errors above were wanted
}

// Every panel's controls are reached by moves from the first selection, cancel closes the panel, and a
// coins video watched from the shop redraws its coin count.
TEST_F(ShopPanelsTest, KeyboardReachesEveryControlAndTheCoinsVideoRedrawsTheShop) {
    const std::function<ShellPanel*()> panels[] = {[this] { return Open<ShopPanel>(); },
                                                   [this] { return Open<UpgradePanel>(); },
                                                   [this] { return Open<PackPanel>(); }};
    for (const auto& open : panels) {
        ShellPanel* p = open();
        ShellNavigator* nav = ShellNavigator::Instance();
        ASSERT_EQ(nav->TopModal(), &p->GetGameObject());
        std::vector<engine::Selectable*> all = nav->ModalControls();
        ASSERT_GE(all.size(), 2u);
        // Walks the links between controls from the first one. A control is added to seen as it is
        // queued, so loops in the links end; the order of visits does not matter, since just the
        // set reached is compared.
        std::vector<engine::Selectable*> seen{all.front()}, queue{all.front()};
        while (!queue.empty()) {
            engine::Selectable* s = queue.back();
            queue.pop_back();
            for (engine::Selectable* n : {s->FindSelectableOnUp(), s->FindSelectableOnDown(), s->FindSelectableOnLeft(),
                                          s->FindSelectableOnRight()})
                if (n && std::find(seen.begin(), seen.end(), n) == seen.end()) {
                    seen.push_back(n);
                    queue.push_back(n);
                }
        }
        // Equal sizes rule out both faults: a smaller number means an unreachable control, a
        // larger one a link that leads out of the panel.
        EXPECT_EQ(seen.size(), all.size()) << p->GetGameObject().GetName() << ": some control cannot be reached";
        // Cancel may destroy the panel, so it is held by a weak reference and p is not used again
        // after this.
        const engine::WeakRef<engine::GameObject> object(&p->GetGameObject());
        engine::EventSystem::Current()->Cancel();
        Seconds(1.f);
        // Either outcome counts as closed: the object is gone, or it exists but is no longer the
        // top modal.
        EXPECT_TRUE(!object.Get() || nav->TopModal() != object.Get()) << "cancel closes";
    }

    // The shop stays open underneath the get-coins panel, so its coin text must be redrawn by the
    // payment and not by a new visit.
    ShopPanel* shop = Open<ShopPanel>();
    host->Settings().videoSeconds = 0.3f;
    Click(*shop->getCoinsBtn);
    Seconds(1.2f);
    GetCoinsPanel* coins = ui.FindPanel<GetCoinsPanel>();
    ASSERT_NE(coins, nullptr);
    Click(*coins->freeBtn);
    Seconds(1.f);
    // The balance was still 0 from the first-run grant, so the reward alone is the expected sum.
    EXPECT_EQ(BrawnManager::Instance().Coins(), GetCoinsPanel::kReward);
    EXPECT_EQ(shop->coins->GetText(), std::to_string(GetCoinsPanel::kReward));
}

// The moves (0 up, 1 down, 2 left, 3 right) from the current selection to `target` over the neighbours
// the navigator linked; empty when it cannot be reached.
std::vector<int> PathTo(engine::Selectable* from, engine::Selectable* target) {
    // A breadth-first search: entries are taken in the order they were added, so the first path to
    // arrive at the target is one of the shortest. Each entry carries its own list of moves.
    std::vector<std::pair<engine::Selectable*, std::vector<int>>> queue{{from, {}}};
    std::vector<engine::Selectable*> seen{from};
    for (size_t i = 0; i < queue.size(); ++i) {
        // The entry is copied out, because the push_back further down can reallocate the vector
        // and would leave a reference dangling.
        auto [s, path] = queue[i];
        // A start that is already the target also gives an empty path, so callers have to tell
        // that case from an unreachable one.
        if (s == target) return path;
        engine::Selectable* next[] = {s->FindSelectableOnUp(), s->FindSelectableOnDown(), s->FindSelectableOnLeft(),
                                      s->FindSelectableOnRight()};
        for (int d = 0; d < 4; ++d)
            if (next[d] && std::find(seen.begin(), seen.end(), next[d]) == seen.end()) {
                // Marked when queued and not when visited, so a control linked from several
                // neighbours enters the queue once.
                seen.push_back(next[d]);
                std::vector<int> p = path;
                p.push_back(d);
                queue.push_back({next[d], p});
            }
    }
    return {};
}

// The keyboard buys and uses a character, a gamepad buys an upgrade level, a touch claims the pack.
TEST_F(ShopPanelsTest, KeyboardGamepadAndTouchEachBuy) {
    BrawnManager& b = BrawnManager::Instance();
    b.SetCoins(1000);
    engine::InputSystem& in = engine::InputSystem::Get();
    engine::EventSystem* es = engine::EventSystem::Current();
    // Null when nothing is selected or the selected object has no selectable component.
    auto selected = [es] {
        engine::GameObject* go = es->GetCurrentSelectedGameObject();
        return go ? go->GetComponent<engine::Selectable>() : nullptr;
    };
    // The path is worked out once and then followed, so the links must not change on the way. A
    // failed ASSERT leaves just this lambda; the test itself goes on after it.
    auto walk = [&](engine::Selectable* target, const std::function<void(int)>& move) {
        ASSERT_NE(selected(), nullptr);
        const std::vector<int> path = PathTo(selected(), target);
        ASSERT_TRUE(selected() == target || !path.empty()) << "cannot reach " << target->GetGameObject().GetName();
        for (int d : path) {
            move(d);
            // Each move gets two frames to change the selection before the next one is sent.
            Frames(2);
        }
        ASSERT_EQ(selected(), target);
    };

    ShopPanel* shop = Open<ShopPanel>();
    // The order has to match the direction numbers from PathTo: 0 up, 1 down, 2 left, 3 right. A
    // path of 1, 3 is typed as down arrow, then right arrow.
    const engine::Key keys[] = {engine::Key::UpArrow, engine::Key::DownArrow, engine::Key::LeftArrow,
                                engine::Key::RightArrow};
    walk(shop->skinItems[1]->buyBtn, [&](int d) { in.InjectKeyTap(keys[d]); });
    in.InjectKeyTap(engine::Key::Enter);
    Frames(2);
    EXPECT_EQ(ShellUpgrades::GetSkinState(1), ShellUpgrades::Owned);
    Frames(2);  // the navigator moves the selection off the button that went away
    walk(shop->skinItems[1]->UseBtn, [&](int d) { in.InjectKeyTap(keys[d]); });
    in.InjectKeyTap(engine::Key::Enter);
    Frames(2);
    EXPECT_EQ(ShellUpgrades::CurrentSkin(), 1);
    Close<ShopPanel>();

    // Connected before the panel opens and given two frames to be noticed.
    const int pad = in.InjectGamepadConnected();
    Frames(2);
    UpgradePanel* up = Open<UpgradePanel>();
    // Same order as the arrow keys above, for the same direction numbers.
    const engine::GamepadButton dpad[] = {engine::GamepadButton::DpadUp, engine::GamepadButton::DpadDown,
                                          engine::GamepadButton::DpadLeft, engine::GamepadButton::DpadRight};
    // Press and release fall in different frames, so the input system can see the button down
    // before it goes up.
    auto tap = [&](engine::GamepadButton button) {
        in.InjectGamepadButton(pad, button, true);
        Frames(1);
        in.InjectGamepadButton(pad, button, false);
        Frames(1);
    };
    walk(up->upgradeItems[2]->upBtn, [&](int d) { tap(dpad[d]); });
    tap(engine::GamepadButton::South);
    Frames(2);
    EXPECT_EQ(ShellUpgrades::GetLevel(UpgradeType::Healing), 1);
    Close<UpgradePanel>();
    // The gamepad is removed before the touch part, so the claim below comes from the touch alone.
    in.InjectGamepadDisconnected(pad);

    host->Settings().videoSeconds = 0.3f;
    PackPanel* pack = Open<PackPanel>();
    const glm::vec2 at = Centre(*pack->getPackBtn);
    // Down and up carry the same finger id and position, which makes them one tap on the button
    // and not a drag.
    in.InjectTouchDown(7, at);
    Frames(1);
    in.InjectTouchUp(7, at);
    Seconds(1.f);
    EXPECT_TRUE(b.IsGetPack());
}

}  // namespace
