// The UI gallery drawn in a real window, read back as a screenshot and checked where it matters: both
// titles drawn side by side, the popup opened by its tween sequence (its badge colour at its centre), and
// the scroll list clipped by its mask (row colour inside the viewport, none below it although the rows
// run on). Registered under the CTest label `window` (ui_window.cmake runs it under xvfb-run); the copy
// discovered with the headless tests skips itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "content/scenes/UiTestLayout.h"
#include "platform/render/Atlas.h"

using namespace engine;
namespace g = nf::uigallery;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb At(const Image& img, float refX, float refY) {
    // Reference pixels (bottom-left origin) to window pixels (top-left origin): half size.
    const int x = int(std::lround(refX * 0.5f)), y = int(std::lround(960 - refY * 0.5f));
    const uint8_t* p = img.Pixel(x, y);
    return {p[0], p[1], p[2]};
}

Rgb ToRgb(const Color& c) {
    return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
}

bool Near(Rgb a, Rgb b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

class UiGalleryScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("NIGHTFIELD_WINDOW_TEST"))
            GTEST_SKIP() << "runs under the CTest label 'window' (xvfb-run), see ui_window.cmake";
        const std::filesystem::path dir = std::filesystem::path(NIGHTFIELD_TEST_TMP) / "ui-gallery";
        std::filesystem::create_directories(dir);
        const std::string file = (dir / "ui-gallery.png").string();
        std::filesystem::remove(file);
        const std::string cmd = fmt::format("'{}' --scene ui-test --screenshot '{}' --at 1 --data-dir '{}'",
                                            NIGHTFIELD_EXE, file, dir.string());
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::string error;
        ASSERT_TRUE(Atlas::ReadImage(file, shot, error)) << error;
        ASSERT_EQ(shot.width, 540);
        ASSERT_EQ(shot.height, 960);
    }
    Image shot;
};

}  // namespace

TEST_F(UiGalleryScreenshot, TitlesPopupAndMaskedList) {
    // Titles: white text pixels in the left half (Chinese) and in the right half (English).
    auto whiteIn = [&](float x0, float x1) {
        int n = 0;
        for (float y = g::kTitleY - 40; y <= g::kTitleY + 40; y += 2)
            for (float x = x0; x < x1; x += 2)
                if (Near(At(shot, x, y), {255, 255, 255}, 30)) ++n;
        return n;
    };
    EXPECT_GT(whiteIn(40, 520), 150) << "Chinese title";
    EXPECT_GT(whiteIn(560, 1040), 150) << "English title";

    // The popup is open: its badge shows its colour at the centre (fully faded in and scaled).
    int badge = 0;
    for (float dx = -60; dx <= 60; dx += 20)
        for (float dy = -30; dy <= 30; dy += 15)
            if (Near(At(shot, g::kPopupX + dx, g::kPopupY + dy), ToRgb(g::kPopupBadge), 6)) ++badge;
    EXPECT_EQ(badge, 7 * 5) << "badge pixels in the popup's colour";

    // The list: rows inside the viewport, nothing of them below it.
    const float right = g::kListLeft + g::kListWidth - 30;  // right of the captions, inside the rows
    const float top = g::kListBottom + g::kListHeight;
    int inside = 0, below = 0;
    for (float y = top - 30; y > g::kListBottom + 10; y -= 4)
        if (Near(At(shot, right, y), ToRgb(g::kRowColor), 8)) ++inside;
    for (float y = g::kListBottom - 6; y > g::kListBottom - 100; y -= 4)
        if (Near(At(shot, right, y), ToRgb(g::kRowColor), 40)) ++below;
    EXPECT_GT(inside, 80) << "row pixels inside the viewport";
    EXPECT_EQ(below, 0) << "row pixels below the mask";
}
