// Every shell panel and the two privacy screens laid out on a 1080x1920 phone, a tall 1080x2400 phone
// with a notch and a home bar, and a 1920x1080 landscape screen, in Chinese and in English, with the
// host's banner hidden and shown: every button and text lies inside the screen and its safe area and
// clear of the banner, buttons are big enough to touch and never overlap, and every text fits its box.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "content/shell/DataNoticeBanner.h"
#include "game/flow/StageSave.h"
#include "game/shell/AdShow.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/panels/ContinuePanel.h"
#include "game/shell/panels/HomePanels.h"
#include "game/shell/panels/RewardPanels.h"
#include "game/shell/panels/ResultPanels.h"
#include "game/shell/panels/ShellPanel.h"
#include "game/shell/panels/ShopPanels.h"
#include "game/shell/panels/SmallPanels.h"
#include "game/shell/panels/TextFit.h"
#include "game/ui/MenuWindows.h"
#include "game/shell/panels/PanelFixture.h"
#include "platform/core/DataNotices.h"
#include "ModalLayoutCheck.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Graphic.h"

namespace {

using namespace nf;
using layoutcheck::Box;
using layoutcheck::BoxOf;
using layoutcheck::Collect;
using layoutcheck::kScreens;
using layoutcheck::Screen;

// Runs every test once per language and, inside it, once per screen in kScreens: Use switches the
// screen, the panel, window or notice is brought up and given time to settle, and the boxes under
// its root are then measured. Check calls CheckOnce with the host's banner hidden and again with
// it shown, while the lobby windows go to CheckOnce directly. CheckOnce switches the shared
// ShellNavigator off while it measures and back on afterwards. Level cards also go through
// CheckLocks, which relies on a preceding Check to have run the frames that lay the page out. Box
// checks use EXPECT, so one run reports all misplaced items rather than stopping at the first.
class ShellLayoutTest : public paneltest::PanelTest, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        // Set before the base set-up, so whatever that set-up builds or reads already sees the
        // tested language.
        LanguageManager::SetOverride(GetParam());
        PanelTest::SetUp();
        RegisterShellContent();
        ShellRules::FirstRunGrant();
    }

    // The checks on everything under `root`, laid out on `screen`, first with the host's banner hidden,
    // then shown.
    void Check(engine::Transform& root, const Screen& screen, const std::string& what) {
        // The same root is measured twice without being reopened, so the second pass shows how a
        // panel already laid out copes with the banner appearing.
        for (bool banner : {false, true}) {
            layoutcheck::ShowBanner(banner);
            CheckOnce(root, screen, what + (banner ? " with the banner" : ""));
        }
        // The next panel, and a CheckLocks call right after this, start with the banner hidden.
        layoutcheck::ShowBanner(false);
    }
    void CheckOnce(engine::Transform& root, const Screen& screen, const std::string& what) {
        // Measure at rest: no selection, so no focus pulse scales a button.
        ShellNavigator::Instance()->SetEnabled(false);
        engine::EventSystem::Current()->SetSelectedGameObject(nullptr);
        // Lets the banner change and the cleared selection reach the layout before any box is
        // read.
        Frames(2);
        // There are two limits: buttons are held to the safe box, texts only to the whole screen,
        // so a text reaching beside the notch does not fail here.
        const Box whole{{0, 0}, screen.size};
        const Box safe = layoutcheck::SafeBox(screen);
        Box banner{};
        // BannerBox fills the box and says whether there is one; while it returns false the zeroed
        // box is not compared with anything.
        const bool bannerShown = layoutcheck::BannerBox(banner);
        const std::string at = fmt::format("{} on {} ({})", what, screen.name,
                                           GetParam() == Language::Chinese ? "zh" : "en");
        std::vector<engine::Button*> buttons;
        Collect(root, buttons);
        for (size_t i = 0; i < buttons.size(); ++i) {
            const Box b = BoxOf(*buttons[i]);
            const std::string name = buttons[i]->GetGameObject().GetName();
            EXPECT_TRUE(b.Inside(safe)) << at << ": button " << name << " leaves the safe area";
            if (bannerShown) {
                // An overlap of up to 1 passes, so edges that touch or differ by rounding do not
                // fail.
                EXPECT_LE(b.Overlap(banner), 1.f) << at << ": button " << name << " lies under the banner";
            }
            engine::RectTransform& rt = engine::RectTransform::Of(buttons[i]->GetGameObject());
            // Takes the shorter side of the button's own rect, with half a unit of slack: 300 by
            // 119.6 passes, 300 by 119 fails however wide it is.
            EXPECT_GE(std::min(rt.GetWidth(), rt.GetHeight()), 120.f - 0.5f) << at << ": button " << name << " too small";
            // Starting at i + 1 tests each pair once (three buttons give 0-1, 0-2 and 1-2) and
            // keeps a button from being compared with itself, which would overlap completely.
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_LE(b.Overlap(BoxOf(*buttons[j])), 1.f)
                    << at << ": buttons " << name << " and " << buttons[j]->GetGameObject().GetName() << " overlap";
        }
        std::vector<engine::UIText*> texts;
        Collect(root, texts);
        for (engine::UIText* t : texts) {
            // An empty text draws nothing, so its box may lie anywhere.
            if (t->GetText().empty()) continue;
            // The cut at 30 counts bytes, about ten Chinese characters in UTF-8; it only shortens
            // the failure message.
            const std::string name = t->GetGameObject().GetName() + " '" + t->GetText().substr(0, 30) + "'";
            EXPECT_TRUE(BoxOf(*t).Inside(whole)) << at << ": text " << name << " leaves the screen";
            if (bannerShown) {
                EXPECT_LE(BoxOf(*t).Overlap(banner), 1.f) << at << ": text " << name << " lies under the banner";
            }
            // Texts that scroll (the policy) are exempt from fitting; every other one fits its box.
            if (TextFit* fit = t->GetGameObject().GetComponent<TextFit>(); fit && fit->IsEnabled()) {
                // A text with no TextFit is not measured for fitting either, so a new text needs
                // an enabled one to be covered by this check.
                EXPECT_TRUE(TextFit::Fits(*t)) << at << ": text " << name << " does not fit its box";
            }
        }
        // Reached even when checks fail, because the EXPECTs above do not return. An ASSERT or
        // early return added before it would leave the navigator off for the panels that follow.
        ShellNavigator::Instance()->SetEnabled(true);
    }

    // Panels and scenes are opened after this call, so they are built for the new screen; only the
    // data notice banner is already up when the screen changes.
    static void Use(const Screen& s) { layoutcheck::Use(s); }

    // A locked level card: its line lies over the card and clear of the number, name and cost it dims.
    int CheckLocks(engine::Transform& root, const Screen& screen) {
        std::vector<engine::Button*> cards;
        Collect(root, cards);
        int locked = 0;
        for (engine::Button* card : cards) {
            engine::Transform* lock = card->GetTransform().Find("Lock");
            engine::Transform* line = lock ? lock->Find("Text") : nullptr;
            // A card without a lock, or whose lock is hidden itself or through a parent, is
            // skipped and not failed. Testing line first also protects the use of lock, since line
            // is null whenever lock is.
            if (!line || !lock->GetGameObject().ActiveInHierarchy()) continue;
            ++locked;
            auto* text = line->GetGameObject().GetComponent<engine::UIText>();
            if (!text) {
                // ADD_FAILURE with continue, because gtest's fatal assertions only work in
                // functions returning void and this one returns a count.
                ADD_FAILURE() << "the lock's line has no text";
                continue;
            }
            EXPECT_TRUE(TextFit::Fits(*text)) << screen.name << ": '" << text->GetText() << "' does not fit its box";
            EXPECT_TRUE(BoxOf(*text).Inside(BoxOf(*card))) << screen.name << ": the lock's line leaves its card";
            // These are child paths below the card. A renamed or moved node is reported as a
            // failure, so the check cannot drop out unnoticed.
            for (const char* part : {"Content/Number", "Content/Name", "Content/Cost"}) {
                engine::Transform* t = card->GetTransform().Find(part);
                if (!t) {
                    ADD_FAILURE() << "a level card without " << part;
                    continue;
                }
                EXPECT_LE(BoxOf(*text).Overlap(BoxOf(engine::RectTransform::Of(t->GetGameObject()))), 1.f)
                    << screen.name << ": the lock's line '" << text->GetText() << "' covers " << part;
            }
        }
        return locked;
    }
};

TEST_P(ShellLayoutTest, EveryPanelFitsEveryScreen) {
    UIManager& ui = UIManager::Instance();
    struct Entry {
        // Labels the failures and is also passed to HidePanelNamed, so it has to be the name
        // UIManager knows the panel by.
        const char* name;
        // Called again for each screen, so any set-up inside the lambda is repeated along with the
        // opening.
        std::function<BasePanel*()> show;
    };
    const std::vector<Entry> panels = {
        {"StartPanel", [&] { return ui.ShowPanel<StartPanel>(); }},
        {"LoadPanel", [&] {
             LoadPanel* p = ui.ShowPanel<LoadPanel>();
             p->SetDestination(2);
             return p;
         }},
        {"MainPanel", [&] { return ui.ShowPanel<MainPanel>(); }},
        {"LevelPanel", [&] { return ui.ShowPanel<LevelPanel>(); }},
        {"UnlockPanel", [&] { return ui.ShowPanel<UnlockPanel>(); }},
        {"BrawnPanel", [&] { return ui.ShowPanel<BrawnPanel>(); }},
        {"GetCoinsPanel", [&] { return ui.ShowPanel<GetCoinsPanel>(); }},
        {"MsgPanel", [&] {
             MsgPanel* p = ui.ShowPanel<MsgPanel>();
             p->SetMessage(AdShow::AdFanYi("消灭所有魔物!", "Eliminate all monsters!"));
             return p;
         }},
        {"SettingPanel", [&] { return ui.ShowPanel<SettingPanel>(); }},
        {"ExitPanel", [&] { return ui.ShowPanel<ExitPanel>(); }},
        {"LogoutPanel", [&] { return ui.ShowPanel<LogoutPanel>(); }},
        {"SidebarPanel", [&] { return ui.ShowPanel<SidebarPanel>(); }},
        {"TipsPanel", [&] {
             TipsPanel* p = ui.ShowPanel<TipsPanel>();
             p->UpdateContext(2, 12345, nullptr);
             return p;
         }},
        {"WinPanel", [&] { return ui.ShowPanel<WinPanel>(); }},
        {"LostPanel", [&] { return ui.ShowPanel<LostPanel>(); }},
        {"ShopPanel", [&] { return ui.ShowPanel<ShopPanel>(); }},
        {"UpgradePanel", [&] { return ui.ShowPanel<UpgradePanel>(); }},
        {"PackPanel", [&] { return ui.ShowPanel<PackPanel>(); }},
        {"SignPanel", [&] { return ui.ShowPanel<SignPanel>(); }},
        {"TurnPanel", [&] { return ui.ShowPanel<TurnPanel>(); }},
        {"FDPanel", [&] { return ui.ShowPanel<FDPanel>(); }},
        {"FDYPanel", [&] { return ui.ShowPanel<FDYPanel>(); }},
        {"ContinuePanel", [&] {
             // Filled in before the panel is shown, so it opens on a run in progress: 754 s is 12
             // min 34 s, with a five-digit kill count. Nothing in this test clears the record, so
             // it stays set when the next screen's panels open.
             auto record = ShellRules::StageRecord();
             record->SetIsPlaying(true);
             record->SetTime(754);
             record->SetEnemiesKilled(98765);
             record->SetXPLEVEL(41);
             return ui.ShowPanel<ContinuePanel>();
         }},
    };
    // Big numbers in the counters, and a shown logout button, are the worst case for the layout.
    BrawnManager::Instance().SetCoins(1234567);
    host->Settings().channel["showLogout"] = true;
    int locks = 0;  // locked level cards seen
    for (const Screen& s : kScreens) {
        Use(s);
        for (const Entry& e : panels) {
            BasePanel* p = e.show();
            // Fatal, since the pointer is used right below; the remaining panels and screens are
            // then not checked.
            ASSERT_NE(p, nullptr) << e.name;
            // Time for the panel to finish opening, so that it is measured at rest.
            Seconds(1.3f);
            Check(p->GetTransform(), s, e.name);
            if (auto* level = dynamic_cast<LevelPanel*>(p)) {
                locks += CheckLocks(p->GetTransform(), s);
                level->PageNext();
                // Has to come between PageNext and CheckLocks: it runs the frames that lay out the
                // new page, while CheckLocks measures at once.
                Check(p->GetTransform(), s, "LevelPanel page 2");
                locks += CheckLocks(p->GetTransform(), s);
            }
            UIManager::Instance().HidePanelNamed(e.name);
            // Lets the panel finish closing before the next one opens.
            Seconds(0.7f);
        }
    }
    // The sum covers both pages on all screens; without this, a set-up with every level unlocked
    // would pass without testing a single lock.
    EXPECT_GT(locks, 0) << "no locked level card was checked";
}

TEST_P(ShellLayoutTest, TheGamesOwnMenuWindowsFitEveryScreen) {
    RegisterShellContent();
    for (const Screen& s : kScreens) {
        Use(s);
        engine::SceneManager::LoadScene(kLobbySceneName);
        Seconds(0.5f);
        MainMenuScreenBehavior* menu = engine::FindObjectOfType<MainMenuScreenBehavior>();
        ASSERT_NE(menu, nullptr);
        layoutcheck::ShowBanner(false);
        // CheckOnce rather than Check, so the lobby and its windows are measured with the banner
        // hidden only.
        CheckOnce(menu->lobbyWindow->GetTransform(), s, "Lobby");
        // The continue offer over it.
        menu->lobbyWindow->continueBackgroundImage->GetGameObject().SetActive(true);
        // The offer is switched on by hand, so the test needs no saved run to see it.
        menu->lobbyWindow->contituePopupRect->GetGameObject().SetActive(true);
        CheckOnce(menu->lobbyWindow->continueBackgroundImage->GetTransform(), s, "Lobby continue");
        menu->lobbyWindow->continueBackgroundImage->GetGameObject().SetActive(false);
        struct Window {
            const char* name;
            // A pointer to member: it names which lobby button opens the window and is applied to
            // the current lobbyWindow when pressed.
            engine::Button* LobbyWindowBehavior::*open;
            engine::Component* window;
        };
        for (const Window& w : {Window{"Characters", &LobbyWindowBehavior::charactersButton, menu->charactersWindow},
                                Window{"Upgrades", &LobbyWindowBehavior::upgradesButton, menu->upgradesWindow},
                                Window{"Settings", &LobbyWindowBehavior::settingsButton, menu->settingsWindow}}) {
            (menu->lobbyWindow->*w.open)->Press();
            Frames(3);
            // Null for a window that is not an item list, which then skips the list steps below.
            auto* list = dynamic_cast<ItemListWindow*>(w.window);
            // A list's items scroll under its mask (clipped parts take no touch): the frame is checked
            // without them, the items for their width.
            if (list) list->itemsParent->GetGameObject().SetActive(false);
            CheckOnce(w.window->GetTransform(), s, w.name);
            if (list) {
                list->itemsParent->GetGameObject().SetActive(true);
                // The items were inactive during the check above and need a frame before their
                // boxes are read.
                Frames(1);
                const Box view = BoxOf(*list->scrollView);
                for (engine::Button* b : list->ItemButtons()) {
                    const Box box = BoxOf(*b);
                    // Only the horizontal extent counts, with 1 unit of slack per side: a list
                    // from 40 to 1040 accepts an item from 39 to 1041.
                    EXPECT_TRUE(box.min.x >= view.min.x - 1 && box.max.x <= view.max.x + 1)
                        << w.name << " on " << s.name << ": an item is wider than its list";
                }
            }
            // Anything that is not a list is taken to be the settings window, so another window of
            // that kind would need its own branch here.
            if (list) list->backButton->Press();
            else menu->settingsWindow->backButton->Press();
            Frames(3);
        }
    }
}

TEST_P(ShellLayoutTest, PrivacyScreensFitEveryScreen) {
    for (const Screen& s : kScreens) {
        Use(s);
        for (const char* scene : {"PrivacyScene", "JPrivacyPolicy"}) {
            engine::SceneManager::LoadScene(scene);
            // The view has to be open before the navigator is asked for the top modal below.
            Seconds(0.5f);
            // The consent or policy view is the modal on top; its controls are the screen's.
            engine::GameObject* top = ShellNavigator::Instance()->TopModal();
            ASSERT_NE(top, nullptr) << scene;
            Check(top->GetTransform(), s, scene);
        }
    }
}

// All three notices at once, with a long folder, in the current language.
TEST_P(ShellLayoutTest, TheDataNoticeBannerFitsEveryScreen) {
    // Clears notices left by earlier tests, which would otherwise add to the text examined here.
    engine::DataNotices::ResetForTests();
    const std::string folder = "/home/player/.local/share/nightfield-with-a-long-folder-name/";
    engine::DataNotices::Raise(engine::DataNotice::SaveKeptAside, "game_save.unreadable.3");
    engine::DataNotices::Raise(engine::DataNotice::PrefsKeptAside, "prefs.json.unreadable");
    engine::DataNotices::Raise(engine::DataNotice::CannotWrite, folder);
    Frames(2);
    DataNoticeBanner* banner = DataNoticeBanner::Instance();
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->Shown());
    const std::string text = banner->message->GetText();
    const bool zh = GetParam() == Language::Chinese;
    // Only fragments are looked for, so the wording around them can change; the file name and
    // folder below must appear in both languages.
    EXPECT_NE(text.find(zh ? "存档文件已损坏" : "The save file was damaged"), std::string::npos) << text;
    EXPECT_NE(text.find(zh ? "金币和已解锁的关卡已重置" : "coins and unlocked levels were reset"), std::string::npos) << text;
    EXPECT_NE(text.find(zh ? "游戏进度不会被保存" : "progress is not being saved"), std::string::npos) << text;
    EXPECT_NE(text.find("game_save.unreadable.3"), std::string::npos);
    EXPECT_NE(text.find(folder), std::string::npos);
    for (const Screen& s : kScreens) {
        Use(s);
        Frames(2);
        // The notice banner is the content under test here; the banner that Check hides and shows
        // is the host's, which the notices must keep clear of.
        Check(banner->GetTransform(), s, "DataNoticeBanner");
    }
    engine::DataNotices::ResetForTests();
}

// The generator supplies the last part of each test's name, as in EveryPanelFitsEveryScreen/zh;
// gtest requires these suffixes to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Languages, ShellLayoutTest, ::testing::Values(Language::Chinese, Language::English),
                         [](const auto& info) { return info.param == Language::Chinese ? "zh" : "en"; });

}  // namespace
