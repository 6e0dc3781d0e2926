// The shell and the player's data: the host's picture answers without a picture get the game's own
// default pictures (no warning), and problems with the data folder are told on screen until dismissed.
#include <gtest/gtest.h>

#include <fstream>

#include "content/shell/DataNoticeBanner.h"
#include "game/shell/ClientIdeMessage.h"
#include "game/shell/panels/HomePanels.h"
#include "game/shell/panels/PanelFixture.h"
#include "platform/core/DataNotices.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"

namespace {

using namespace nf;

class ShellDataTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        engine::DataNotices::ResetForTests();
        PanelTest::SetUp();
        RegisterShellContent();
        warningSink = engine::Log::AddSink([this](engine::LogLevel l, std::string_view t) {
            if (l == engine::LogLevel::Warning) warnings.emplace_back(t);
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(warningSink);
        engine::DataNotices::ResetForTests();
        PanelTest::TearDown();
    }
    UIManager& ui = UIManager::Instance();
    std::vector<std::string> warnings;
    int warningSink = 0;
};

TEST_F(ShellDataTest, PictureAnswersWithoutTheHostsPictureShowTheDefaults) {
    ClientIdeMessage* receiver = ClientIdeMessage::Instance();
    ASSERT_NE(receiver, nullptr);
    const std::vector<Picture>& defaults = receiver->customizeImgArr;
    ASSERT_EQ(defaults.size(), 3u);
    for (const Picture& p : defaults) ASSERT_NE(p, nullptr) << "a default picture is missing from the atlas";
    // The two backgrounds are stretched over a 9:16 screen, so they are drawn 9:16.
    for (int i : {0, 1}) EXPECT_NEAR(float(defaults[i]->rect.z) / float(defaults[i]->rect.w), 9.f / 16.f, 0.01f) << i;

    // The simulated host has no pictures of its own: it answers every request with its number only.
    StartPanel* start = ui.ShowPanel<StartPanel>();
    ASSERT_NE(start, nullptr);
    Frames(3);
    EXPECT_EQ(start->bgImg->GetSprite(), defaults[0]) << "start panel: request 1";
    EXPECT_EQ(start->bgImg->GetColor().a, 1.f);
    LoadPanel* load = ui.ShowPanel<LoadPanel>();
    ASSERT_NE(load, nullptr);
    load->GoMain(nullptr);
    Frames(3);
    EXPECT_EQ(load->bgImg->GetSprite(), defaults[1]) << "loading panel: request 2";
    MainPanel* home = ui.ShowPanel<MainPanel>();
    ASSERT_NE(home, nullptr);
    Frames(3);
    EXPECT_EQ(home->bgImg->GetSprite(), defaults[2]) << "home panel: request 3";
    EXPECT_EQ(receiver->PendingPictureCount(), 0u);
    for (const std::string& w : warnings) EXPECT_EQ(w.find("picture"), std::string::npos) << w;
}

// A damaged preferences file: the store starts afresh, the file is kept, and the banner says so.
TEST_F(ShellDataTest, DamagedPreferencesAreToldOnScreenUntilDismissed) {
    DataNoticeBanner* banner = DataNoticeBanner::Instance();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->Shown());
    { std::ofstream(dataDir + "/prefs.json") << "{\"TestCoins\": 12"; }
    engine::Prefs::Reload();
    const auto errors = engine::Log::ErrorCount();
    EXPECT_EQ(BrawnManager::Instance().Coins(), 0);
    errorsBefore += static_cast<int>(engine::Log::ErrorCount() - errors);  // the one error expected
    EXPECT_TRUE(std::filesystem::exists(dataDir + "/prefs.json.unreadable"));
    Frames(1);
    ASSERT_TRUE(banner->Shown());
    EXPECT_NE(banner->message->GetText().find("prefs.json.unreadable"), std::string::npos) << banner->message->GetText();
    Click(*banner->okBtn);
    EXPECT_FALSE(banner->Shown());
    EXPECT_TRUE(engine::DataNotices::Pending().empty());
}

// A data folder that takes no writes: every save is lost, and the player must know it.
TEST_F(ShellDataTest, AnUnwritableDataFolderIsToldOnScreen) {
    DataNoticeBanner* banner = DataNoticeBanner::Instance();
    ASSERT_NE(banner, nullptr);
    { std::ofstream(dataDir + "/plain") << "x"; }
    const std::string folder = dataDir + "/plain/data";
    engine::Paths::SetPersistentDataPath(folder);
    const auto errors = engine::Log::ErrorCount();
    BrawnManager::Instance().SetBrawns(4);  // written at once: fails
    errorsBefore += static_cast<int>(engine::Log::ErrorCount() - errors);
    Frames(1);
    ASSERT_TRUE(banner->Shown());
    EXPECT_NE(banner->message->GetText().find(folder), std::string::npos) << banner->message->GetText();
    engine::Paths::SetPersistentDataPath(dataDir);
    // Nobody pressed OK (a gamepad player): the banner goes by itself once read.
    Seconds(DataNoticeBanner::kShowSeconds - 1);
    EXPECT_TRUE(banner->Shown());
    Seconds(2);
    EXPECT_FALSE(banner->Shown());
}

}  // namespace
