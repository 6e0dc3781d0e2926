// Text metrics and layout: measured widths, line breaks, wrapping of Latin and Chinese, alignment and
// outlines; and the start-up error when no font can be had.
#include <gtest/gtest.h>

#include "platform/render/DynamicAtlas.h"
#include "platform/render/Text.h"

using namespace engine;

namespace {

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(Fonts::Init("", error)) << error;
    }
    static float Advance(char32_t c, int px = 32) { return Fonts::GetGlyph(c, px, 0).advance; }
};

}  // namespace

TEST_F(TextTest, MeasuredWidthIsTheSumOfAdvancesOfTheWidestLine) {
    EXPECT_GT(Advance(U'A'), 0.f);
    EXPECT_FLOAT_EQ(MeasureTextWidth("AAAA", 32), 4 * Advance(U'A'));
    EXPECT_FLOAT_EQ(MeasureTextWidth("A\nAAA\nAA", 32), 3 * Advance(U'A'));
    EXPECT_FLOAT_EQ(MeasureTextWidth("", 32), 0.f);
    // Trailing spaces do not widen a line.
    EXPECT_FLOAT_EQ(MeasureTextWidth("AA  ", 32), 2 * Advance(U'A'));
    // Bigger size, wider text.
    EXPECT_GT(MeasureTextWidth("AAAA", 64), 1.8f * MeasureTextWidth("AAAA", 32));
}

TEST_F(TextTest, ChineseAndLatinComeFromFacesThatHaveThem) {
    // Every Chinese character of this sample is drawn (none falls back to an empty box of width 0),
    // and CJK glyphs are about a full em wide.
    const char* zh = "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C";  // 你好世界
    TextStyle style;
    TextLayout l = LayoutText(zh, style);
    EXPECT_EQ(l.fill.size(), 4u);
    EXPECT_NEAR(l.width / 4.f, 32.f, 4.f);
    // Mixed text on one baseline: the line height covers both faces.
    TextLayout mixed = LayoutText("Hi \xE4\xBD\xA0\xE5\xA5\xBD", style);
    EXPECT_EQ(mixed.fill.size(), 4u);
    EXPECT_GE(mixed.lineHeight, 32.f);
}

TEST_F(TextTest, WrapsLatinBetweenWordsAndChineseBetweenCharacters) {
    TextStyle style;
    style.align = TextAlign::Left;
    const float word = MeasureTextWidth("word", 32);
    style.maxWidth = word * 2.5f;  // two words fit, three do not
    TextLayout l = LayoutText("word word word word word", style);
    ASSERT_EQ(l.lineWidths.size(), 3u);
    EXPECT_FLOAT_EQ(l.lineWidths[0], MeasureTextWidth("word word", 32));
    EXPECT_FLOAT_EQ(l.lineWidths[2], word);
    EXPECT_FLOAT_EQ(l.height, 3 * l.lineHeight);

    const float han = Advance(U'\u4E2D');
    style.maxWidth = han * 3.5f;
    TextLayout zh = LayoutText("\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD", style);  // 7 x 中
    ASSERT_EQ(zh.lineWidths.size(), 3u);
    EXPECT_FLOAT_EQ(zh.lineWidths[0], 3 * han);
    EXPECT_FLOAT_EQ(zh.lineWidths[2], han);

    // A single word longer than the line is broken inside rather than overflowing forever.
    style.maxWidth = Advance(U'A') * 2.5f;
    TextLayout longWord = LayoutText("AAAAA", style);
    EXPECT_EQ(longWord.lineWidths.size(), 3u);
}

TEST_F(TextTest, AlignmentPlacesEachLineWithinTheBlock) {
    TextStyle style;
    const float a = Advance(U'A');
    struct Case {
        TextAlign align;
        float expectedX;  // pen x of the short line's first glyph
    };
    for (Case c : {Case{TextAlign::Left, 0.f}, Case{TextAlign::Center, a}, Case{TextAlign::Right, 2 * a}}) {
        style.align = c.align;
        TextLayout l = LayoutText("AAA\nA", style);
        ASSERT_EQ(l.fill.size(), 4u);
        const PlacedGlyph& g = l.fill[3];
        EXPECT_NEAR(g.position.x - g.glyph->offset.x, c.expectedX, 0.01f) << int(c.align);
        EXPECT_NEAR(g.position.y - g.glyph->offset.y, l.lineHeight, 0.01f);
    }
}

TEST_F(TextTest, OutlineAddsLargerGlyphsDrawnBeneath) {
    TextStyle style;
    style.outlineWidth = 3;
    TextLayout l = LayoutText("Ab \xE4\xBD\xA0", style);
    ASSERT_EQ(l.outline.size(), l.fill.size());
    for (size_t i = 0; i < l.fill.size(); ++i) {
        EXPECT_GT(l.outline[i].glyph->sprite->rect.z, l.fill[i].glyph->sprite->rect.z);
        EXPECT_LT(l.outline[i].position.x, l.fill[i].position.x);
    }
    // Glyphs land on the engine's own page, where particles and trails draw too.
    EXPECT_EQ(l.fill[0].glyph->sprite->texture, DynamicAtlas::Get().White()->texture);
}

TEST_F(TextTest, MalformedUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(DecodeUtf8("a\xFF" "b"), std::u32string(U"a\uFFFDb"));
    EXPECT_EQ(DecodeUtf8("\xE4\xBD"), std::u32string(U"\uFFFD\uFFFD"));  // cut short
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), std::u32string(U"\uFFFD\uFFFD"));  // overlong
    EXPECT_EQ(DecodeUtf8("\xE4\xBD\xA0"), std::u32string(U"\u4F60"));
}

TEST(Fonts, AnUnreadableFontFileIsAClearErrorNamingIt) {
    Fonts::Shutdown();
    std::string error;
    EXPECT_FALSE(Fonts::Init("/nonexistent/font.ttf", error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
    EXPECT_NE(error.find("--font"), std::string::npos) << error;
    EXPECT_FALSE(Fonts::IsReady());
    ASSERT_TRUE(Fonts::Init("", error)) << error;
    EXPECT_NE(Fonts::Describe().find("wqy"), std::string::npos) << Fonts::Describe();
}
