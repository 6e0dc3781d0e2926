// The home, level and lost panels drawn in a real window in Chinese and in English, read back as
// screenshots and checked where it matters: the accent colour of each screen's main control where the
// layout puts it, the run shown on the lost panel, the host's notice, and the texts differing between
// the languages. Registered under the CTest label
// `window` (shell_window.cmake runs it under xvfb-run); the copy discovered with the headless tests
// skips itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <fmt/format.h>

#include "platform/render/Atlas.h"

namespace {

using engine::Image;

struct Rgb {
    int r, g, b;
};

// The simulated host shows its native banner along the bottom as a panel opens (158 of its 576-wide
// canvas units high); the panels' column keeps its design and is scaled into the room above it, about
// that room's centre.
constexpr float kBannerTop = 158.f * 1080.f / 576.f;
constexpr float kColumnScale = (1920.f - kBannerTop) / 1920.f;

// Reference pixels of the 1080x1920 design (bottom-left origin) -> where the column shows them above the
// banner -> the 540x960 window (top-left origin).
// `inColumn` false: the host's own overlays, laid out on the whole screen rather than in the column.
Rgb At(const Image& img, float refX, float refY, bool inColumn = true) {
    if (inColumn) {
        refX = 540.f + (refX - 540.f) * kColumnScale;
        refY = kBannerTop + (1920.f - kBannerTop) * 0.5f + (refY - 960.f) * kColumnScale;
    }
    const int x = int(std::lround(refX * 0.5f)), y = int(std::lround(960 - refY * 0.5f));
    const uint8_t* p = img.Pixel(std::clamp(x, 0, 539), std::clamp(y, 0, 959));
    return {p[0], p[1], p[2]};
}

int Count(const Image& img, float x0, float y0, float x1, float y1, const std::function<bool(Rgb)>& test,
          bool inColumn = true) {
    int n = 0;
    for (float y = y0; y <= y1; y += 4)
        for (float x = x0; x <= x1; x += 4)
            if (test(At(img, x, y, inColumn))) ++n;
    return n;
}

bool Green(Rgb c) { return c.g > c.r + 40 && c.g > c.b + 40; }
bool Gold(Rgb c) { return c.r > 190 && c.g > 140 && c.b < 120; }
bool Red(Rgb c) { return c.r > 180 && c.g < 140 && c.b < 140; }

class ShellScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("NIGHTFIELD_WINDOW_TEST"))
            GTEST_SKIP() << "runs under the CTest label 'window' (xvfb-run), see shell_window.cmake";
    }
    Image Shoot(const std::string& scene, const std::string& lang) {
        const std::filesystem::path dir = std::filesystem::path(NIGHTFIELD_TEST_TMP) / "shell-shots";
        std::filesystem::create_directories(dir);
        std::string name = scene;
        std::replace(name.begin(), name.end(), '/', '_');
        const std::string file = (dir / (name + "-" + lang + ".png")).string();
        const std::string data = (dir / ("data-" + name + "-" + lang)).string();
        std::filesystem::remove(file);
        std::filesystem::remove_all(data);
        const std::string cmd =
            fmt::format("'{}' --scene '{}' --lang {} --screenshot '{}' --at 2 --data-dir '{}'", NIGHTFIELD_EXE, scene,
                        lang, file, data);
        Image img;
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::string error;
        EXPECT_TRUE(engine::Atlas::ReadImage(file, img, error)) << error;
        EXPECT_EQ(img.width, 540);
        EXPECT_EQ(img.height, 960);
        return img;
    }
    static int Differences(const Image& a, const Image& b, float x0, float y0, float x1, float y1,
                           bool inColumn = true) {
        int n = 0;
        for (float y = y0; y <= y1; y += 2)
            for (float x = x0; x <= x1; x += 2) {
                const Rgb p = At(a, x, y, inColumn), q = At(b, x, y, inColumn);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++n;
            }
        return n;
    }
};

TEST_F(ShellScreenshot, HomeLevelAndLostPanelsInBothLanguages) {
    for (const char* lang : {"zh", "en"}) {
        // Home: the green play button along the bottom, the gold title above the hero.
        const Image home = Shoot("Shell/MainPanel", lang);
        ASSERT_GT(home.width, 0);
        EXPECT_GT(Count(home, 230, 360, 330, 520, Green), 30) << lang << ": play button";
        EXPECT_GT(Count(home, 200, 1480, 880, 1600, Gold), 20) << lang << ": title";
        // Level choice: the gold ribbon at the top of its frame, the first level's card unlocked.
        const Image level = Shoot("Shell/LevelPanel", lang);
        EXPECT_GT(Count(level, 240, 1750, 300, 1810, Gold), 10) << lang << ": level panel ribbon";
        // Lost: the red ribbon, the green revive button.
        const Image lost = Shoot("Shell/LostPanel", lang);
        EXPECT_GT(Count(lost, 240, 1640, 300, 1700, Red), 10) << lang << ": lost panel ribbon";
        EXPECT_GT(Count(lost, 260, 560, 360, 700, Green), 20) << lang << ": revive button";
    }
    // The texts follow the language: the home title and the level panel's title differ.
    const Image zh = Shoot("Shell/MainPanel", "zh"), en = Shoot("Shell/MainPanel", "en");
    EXPECT_GT(Differences(zh, en, 200, 1480, 880, 1600), 100) << "home title";
    const Image lzh = Shoot("Shell/LevelPanel", "zh"), len = Shoot("Shell/LevelPanel", "en");
    EXPECT_GT(Differences(lzh, len, 330, 1740, 750, 1820), 50) << "level panel title";
}

bool Bright(Rgb c) { return c.r > 230 && c.g > 230 && c.b > 215; }

TEST_F(ShellScreenshot, TheLostPanelShowsTheRunAndTheHostShowsItsNotice) {
    const Image home = Shoot("Shell/MainPanel", "en");
    for (const char* lang : {"zh", "en"}) {
        // The run between the level line and the buttons: the time in the left cell (light digits), the
        // coins in the right one (gold).
        const Image lost = Shoot("Shell/LostPanel", lang);
        EXPECT_GT(Count(lost, 150, 990, 370, 1070, Bright), 15) << lang << ": time of the run";
        EXPECT_GT(Count(lost, 710, 990, 930, 1070, Gold), 15) << lang << ": coins of the run";
        EXPECT_GT(Count(lost, 260, 560, 360, 700, Green), 20) << lang << ": revive button";
        // An alert: a gold-edged strip low on the screen, over the home screen, with the text in it.
        const Image notice = Shoot("Shell/Notice", lang);
        EXPECT_GT(Count(notice, 120, 526, 960, 542, Gold, false), 40) << lang << ": the notice's edge";
        EXPECT_GT(Differences(notice, home, 120, 400, 960, 520, false), 100) << lang << ": the notice's text";
    }
}

}  // namespace
