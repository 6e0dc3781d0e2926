// Every shell panel and the two privacy screens laid out on a 1080x1920 phone, a tall 1080x2400 phone
// with a notch and a home bar, and a 1920x1080 landscape screen, in Chinese and in English: every
// button and text lies inside the screen and its safe area, buttons are big enough to touch and never
// overlap, and every text fits its box.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "content/shell/DataNoticeBanner.h"
#include "game/shell/AdShow.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/panels/HomePanels.h"
#include "game/shell/panels/ResultPanels.h"
#include "game/shell/panels/ShellPanel.h"
#include "game/shell/panels/SmallPanels.h"
#include "game/shell/panels/TextFit.h"
#include "game/shell/panels/PanelFixture.h"
#include "platform/core/DataNotices.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace {

using namespace nf;

struct Screen {
    const char* name;
    glm::vec2 size;
    glm::vec4 safe;  // x, y, w, h; w 0 = whole screen
};

const Screen kScreens[] = {
    {"1080x1920", {1080, 1920}, {0, 0, 0, 0}},
    {"1080x2400 notch", {1080, 2400}, {0, 90, 1080, 2400 - 90 - 130}},
    {"1920x1080 landscape", {1920, 1080}, {0, 0, 0, 0}},
};

class ShellLayoutTest : public paneltest::PanelTest, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        LanguageManager::SetOverride(GetParam());
        PanelTest::SetUp();
        RegisterShellContent();
        ShellRules::FirstRunGrant();
    }

    struct Box {
        glm::vec2 min, max;
        bool Inside(const Box& o, float slack = 1.f) const {
            return min.x >= o.min.x - slack && min.y >= o.min.y - slack && max.x <= o.max.x + slack &&
                   max.y <= o.max.y + slack;
        }
        float Overlap(const Box& o) const {
            const float w = std::min(max.x, o.max.x) - std::max(min.x, o.min.x);
            const float h = std::min(max.y, o.max.y) - std::max(min.y, o.min.y);
            return w > 0 && h > 0 ? w * h : 0.f;
        }
    };
    static Box BoxOf(engine::Component& c) {
        glm::vec2 k[4];
        engine::RectTransform::Of(c.GetGameObject()).GetScreenCorners(k);
        Box b{k[0], k[0]};
        for (const glm::vec2& p : k) {
            b.min = glm::min(b.min, p);
            b.max = glm::max(b.max, p);
        }
        return b;
    }
    template <class T>
    static void Collect(engine::Transform& t, std::vector<T*>& out) {
        if (!t.GetGameObject().ActiveInHierarchy()) return;
        if (T* c = t.GetGameObject().GetComponent<T>(); c && c->IsEnabled()) out.push_back(c);
        for (int i = 0; i < t.GetChildCount(); ++i) Collect(*t.GetChild(i), out);
    }

    // The checks on everything under `root`, laid out on `screen`.
    void Check(engine::Transform& root, const Screen& screen, const std::string& what) {
        // Measure at rest: no selection, so no focus pulse scales a button.
        ShellNavigator::Instance()->SetEnabled(false);
        engine::EventSystem::Current()->SetSelectedGameObject(nullptr);
        Frames(2);
        const Box whole{{0, 0}, screen.size};
        const Box safe = screen.safe.z > 0 ? Box{{screen.safe.x, screen.safe.y},
                                                 {screen.safe.x + screen.safe.z, screen.safe.y + screen.safe.w}}
                                           : whole;
        const std::string at = fmt::format("{} on {} ({})", what, screen.name,
                                           GetParam() == Language::Chinese ? "zh" : "en");
        std::vector<engine::Button*> buttons;
        Collect(root, buttons);
        for (size_t i = 0; i < buttons.size(); ++i) {
            const Box b = BoxOf(*buttons[i]);
            const std::string name = buttons[i]->GetGameObject().GetName();
            EXPECT_TRUE(b.Inside(safe)) << at << ": button " << name << " leaves the safe area";
            engine::RectTransform& rt = engine::RectTransform::Of(buttons[i]->GetGameObject());
            EXPECT_GE(std::min(rt.GetWidth(), rt.GetHeight()), 120.f - 0.5f) << at << ": button " << name << " too small";
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_LE(b.Overlap(BoxOf(*buttons[j])), 1.f)
                    << at << ": buttons " << name << " and " << buttons[j]->GetGameObject().GetName() << " overlap";
        }
        std::vector<engine::UIText*> texts;
        Collect(root, texts);
        for (engine::UIText* t : texts) {
            if (t->GetText().empty()) continue;
            const std::string name = t->GetGameObject().GetName() + " '" + t->GetText().substr(0, 30) + "'";
            EXPECT_TRUE(BoxOf(*t).Inside(whole)) << at << ": text " << name << " leaves the screen";
            // Texts that scroll (the policy) are exempt from fitting; every other one fits its box.
            if (TextFit* fit = t->GetGameObject().GetComponent<TextFit>(); fit && fit->IsEnabled()) {
                EXPECT_TRUE(TextFit::Fits(*t)) << at << ": text " << name << " does not fit its box";
            }
        }
        ShellNavigator::Instance()->SetEnabled(true);
    }

    void Use(const Screen& s) {
        engine::UIScreen::SetSizeOverride(s.size);
        if (s.safe.z > 0) engine::UIScreen::SetSafeAreaOverride(s.safe);
        else engine::UIScreen::SetSafeAreaOverride({0, 0, 0, 0});
    }
};

TEST_P(ShellLayoutTest, EveryPanelFitsEveryScreen) {
    UIManager& ui = UIManager::Instance();
    struct Entry {
        const char* name;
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
    };
    // Big numbers in the counters, and a shown logout button, are the worst case for the layout.
    BrawnManager::Instance().SetCoins(1234567);
    host->Settings().channel["showLogout"] = true;
    for (const Screen& s : kScreens) {
        Use(s);
        for (const Entry& e : panels) {
            BasePanel* p = e.show();
            ASSERT_NE(p, nullptr) << e.name;
            Seconds(1.3f);
            Check(p->GetTransform(), s, e.name);
            if (auto* level = dynamic_cast<LevelPanel*>(p)) {
                level->PageNext();
                Check(p->GetTransform(), s, "LevelPanel page 2");
            }
            UIManager::Instance().HidePanelNamed(e.name);
            Seconds(0.7f);
        }
    }
}

TEST_P(ShellLayoutTest, PrivacyScreensFitEveryScreen) {
    for (const Screen& s : kScreens) {
        Use(s);
        for (const char* scene : {"PrivacyScene", "JPrivacyPolicy"}) {
            engine::SceneManager::LoadScene(scene);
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
    EXPECT_NE(text.find(zh ? "存档文件已损坏" : "The save file was damaged"), std::string::npos) << text;
    EXPECT_NE(text.find(zh ? "金币和已解锁的关卡已重置" : "coins and unlocked levels were reset"), std::string::npos) << text;
    EXPECT_NE(text.find(zh ? "游戏进度不会被保存" : "progress is not being saved"), std::string::npos) << text;
    EXPECT_NE(text.find("game_save.unreadable.3"), std::string::npos);
    EXPECT_NE(text.find(folder), std::string::npos);
    for (const Screen& s : kScreens) {
        Use(s);
        Frames(2);
        Check(banner->GetTransform(), s, "DataNoticeBanner");
    }
    engine::DataNotices::ResetForTests();
}

INSTANTIATE_TEST_SUITE_P(Languages, ShellLayoutTest, ::testing::Values(Language::Chinese, Language::English),
                         [](const auto& info) { return info.param == Language::Chinese ? "zh" : "en"; });

}  // namespace
