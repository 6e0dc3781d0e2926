// The gallery drawn in a real window (OpenGL 3.3 core or OpenGL ES 3.0, chosen by NIGHTFIELD_GL), read back
// as a screenshot and checked where it matters: the overlay colour where the flash is, cut pixels where the
// dissolve is, text pixels where the text is. Registered under the CTest label `window` (window.cmake runs
// it under xvfb-run for both contexts); the copy discovered with the headless tests skips itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "content/scenes/RenderTestLayout.h"
#include "platform/render/Atlas.h"

using namespace engine;
namespace g = nf::gallery;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb At(const Image& img, int x, int y) {
    const uint8_t* p = img.Pixel(x, y);
    return {p[0], p[1], p[2]};
}

Rgb ToRgb(const Color& c) {
    return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
}

bool Near(Rgb a, Rgb b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// World point to window pixel (top-left origin): 100 px per unit, the view centred on the origin.
int PxX(float x) { return int(std::lround(270 + 100 * x)); }
int PxY(float y) { return int(std::lround(480 - 100 * y)); }

class GalleryScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("NIGHTFIELD_WINDOW_TEST"))
            GTEST_SKIP() << "runs under the CTest label 'window' (xvfb-run), see window.cmake";
        const char* gl = std::getenv("NIGHTFIELD_GL");
        flavor = gl ? gl : "gl";
        const std::filesystem::path dir = std::filesystem::path(NIGHTFIELD_TEST_TMP) / ("gallery-" + flavor);
        std::filesystem::create_directories(dir);
        file = (dir / "gallery.png").string();
        std::filesystem::remove(file);
        const std::string cmd = fmt::format("'{}' --scene render-test --gl {} --screenshot '{}' --at 1 --data-dir '{}'",
                                            NIGHTFIELD_EXE, flavor, file, dir.string());
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::string error;
        ASSERT_TRUE(Atlas::ReadImage(file, shot, error)) << error;
        ASSERT_EQ(shot.width, 540);
        ASSERT_EQ(shot.height, 960);
    }
    std::string flavor, file;
    Image shot;
};

}  // namespace

TEST_F(GalleryScreenshot, ShowsTheFlashTheDissolveAndTheText) {
    // The flash: every pixel of the square's inside is the overlay colour.
    const int half = int(g::kFlashSize * 50) - 6;
    int flashOff = 0;
    for (int y = PxY(g::kFlashY) - half; y <= PxY(g::kFlashY) + half; y += 3)
        for (int x = PxX(g::kFlashX) - half; x <= PxX(g::kFlashX) + half; x += 3)
            if (!Near(At(shot, x, y), ToRgb(g::kFlashOverlay), 3)) ++flashOff;
    EXPECT_EQ(flashOff, 0) << flavor << ": pixels of the flash square that are not the overlay colour";

    // The dissolve: part of the square is cut (background shows), part kept, with a rim in the edge colour.
    int cut = 0, kept = 0, rim = 0, total = 0;
    const int dh = int(g::kDissolveSize * 50) - 4;
    for (int y = PxY(g::kDissolveY) - dh; y <= PxY(g::kDissolveY) + dh; ++y)
        for (int x = PxX(g::kDissolveX) - dh; x <= PxX(g::kDissolveX) + dh; ++x) {
            const Rgb p = At(shot, x, y);
            ++total;
            if (Near(p, ToRgb(g::kBackground), 4)) ++cut;
            else if (Near(p, ToRgb(g::kDissolveBase), 8)) ++kept;
            else if (Near(p, ToRgb(g::kDissolveEdge), 12)) ++rim;
        }
    EXPECT_GT(cut, total * 15 / 100) << flavor << " cut " << cut << " of " << total;
    EXPECT_GT(kept, total * 15 / 100) << flavor << " kept " << kept << " of " << total;
    EXPECT_GT(rim, total / 200) << flavor << " rim " << rim << " of " << total;

    // Text: white glyph pixels in both title lines, none above the Chinese line's band.
    auto whiteIn = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = 40; x < 500; ++x)
                if (Near(At(shot, x, y), {255, 255, 255}, 20)) ++n;
        return n;
    };
    const int zh = whiteIn(PxY(g::kTitleZhY) - 20, PxY(g::kTitleZhY) + 20);
    const int en = whiteIn(PxY(g::kTitleEnY) - 14, PxY(g::kTitleEnY) + 14);
    EXPECT_GT(zh, 1500) << flavor << ": Chinese title pixels";
    EXPECT_GT(en, 600) << flavor << ": English title pixels";
    EXPECT_EQ(whiteIn(0, 4), 0) << flavor;
}
