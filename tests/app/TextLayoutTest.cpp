/*
 * Checks how text becomes positioned glyphs, first the decoding of UTF-8 and then the layout in a
 * rectangle. Decoding is tested on a table of strings and needs no font. The layout tests load a
 * system font and are skipped where there is none, so they compare sizes and positions with each
 * other or with the rectangle and not with the measures of a particular font.
 */
#include "app/TextLayout.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/FontAtlas.h"

namespace citadel {
namespace {

struct DecodeCase {
    const char* name;
    std::string utf8;
    std::u32string expected;
};
// A broken sequence becomes a single question mark, however many of its bytes were there, and the
// letter that cuts it short is kept. Some literals are split because a hex escape runs on through
// every hex digit that follows: "\x80b" would be read as one escape.
const DecodeCase decodeCases[] = {
    {"ascii", "Gold 12", U"Gold 12"},
    {"two bytes", "caf\xC3\xA9", U"caf\u00E9"},
    {"three bytes",
     "\xE2\x82\xAC"
     "5",
     U"\u20AC5"},
    {"stray continuation byte",
     "a\x80"
     "b",
     U"a?b"},
    {"sequence cut by the end", "a\xE2\x82", U"a?"},
    {"sequence cut by a plain letter",
     "\xC3"
     "b",
     U"?b"},
};

TEST(TextLayoutTest, DecodesUtf8AndMarksBrokenBytes) {
    for (const DecodeCase& c : decodeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextLayout::Decode(c.utf8), c.expected);
    }
}

class LaidTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = FontAtlas::LoadSystemFont();
        if (!font) GTEST_SKIP() << "no font on this machine";
    }
    // Everything but the alignment is the same for each call, so the results of two calls can be
    // compared in size.
    std::vector<InterfaceQuad> Lay(const std::string& text, RectTransform::Rect rect, _TextAnchor alignment) {
        std::vector<InterfaceQuad> glyphs;
        TextLayout(*font, {20, alignment, glm::vec4(1.0f)}).Lay(text, rect, glyphs);
        return glyphs;
    }
    static RectTransform::Rect Bounds(const std::vector<InterfaceQuad>& glyphs) {
        // Starts inside out, so the first glyph sets both corners. Without glyphs it stays that
        // way, with a negative size.
        RectTransform::Rect bounds{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const InterfaceQuad& glyph : glyphs) {
            bounds.min = glm::min(bounds.min, glyph.min);
            bounds.max = glm::max(bounds.max, glyph.max);
        }
        return bounds;
    }
    std::unique_ptr<FontAtlas> font;
};

// Each corner and the middle of the rectangle hold the block of text the alignment names.
TEST_F(LaidTextTest, TheAlignmentPlacesTheTextInItsRectangle) {
    const RectTransform::Rect rect{{0, 0}, {400, 200}};
    const RectTransform::Rect upperLeft = Bounds(Lay("Wave", rect, _TextAnchor::UpperLeft));
    const RectTransform::Rect middle = Bounds(Lay("Wave", rect, _TextAnchor::MiddleCenter));
    const RectTransform::Rect lowerRight = Bounds(Lay("Wave", rect, _TextAnchor::LowerRight));
    EXPECT_LT(upperLeft.min.x, 10.0f);
    // y grows upward: text at the top of the rectangle, which is 200 high, has its upper edge near
    // 200 and not near 0.
    EXPECT_GT(upperLeft.max.y, 190.0f);
    EXPECT_NEAR(middle.Center().x, 200.0f, 3.0f);
    EXPECT_NEAR(middle.Center().y, 100.0f, 6.0f);
    EXPECT_GT(lowerRight.max.x, 390.0f);
    EXPECT_LT(lowerRight.min.y, 10.0f);
    EXPECT_NEAR(upperLeft.Size().x, lowerRight.Size().x, 0.01f) << "the alignment moves the text, never resizes it";
    EXPECT_NEAR(upperLeft.Size().y, lowerRight.Size().y, 0.01f);
}

TEST_F(LaidTextTest, LinesBreakAtNewlinesAndAtSpacesWhereTooWide) {
    const RectTransform::Rect wide{{0, 0}, {1000, 100}};
    const float oneLine = Bounds(Lay("Sell tower", wide, _TextAnchor::UpperLeft)).Size().y;
    const float newline = Bounds(Lay("Sell\ntower", wide, _TextAnchor::UpperLeft)).Size().y;
    const RectTransform::Rect narrow{{0, 0}, {60, 100}};
    const std::vector<InterfaceQuad> wrapped = Lay("Sell tower", narrow, _TextAnchor::UpperLeft);
    EXPECT_GT(newline, oneLine * 1.5f);
    // A line broken for lack of width must come out as high as one broken by a newline.
    EXPECT_FLOAT_EQ(Bounds(wrapped).Size().y, newline);
    // "Sell" and "tower" have 4 + 5 letters; the space would have been the tenth quad.
    EXPECT_EQ(wrapped.size(), 9u) << "the space that broke the line is not drawn";
    // There is no space to break at, so the word runs out past the width of 20; a second line
    // would show as extra height.
    const std::vector<InterfaceQuad> word = Lay("Unbreakable", {{0, 0}, {20, 100}}, _TextAnchor::UpperLeft);
    EXPECT_FLOAT_EQ(Bounds(word).Size().y, Bounds(Lay("U", wide, _TextAnchor::UpperLeft)).Size().y)
        << "a word wider than the rectangle stays on one line";
}

TEST_F(LaidTextTest, TabsMoveToColumnsAndDrawNothing) {
    const RectTransform::Rect wide{{0, 0}, {1000, 100}};
    const std::vector<InterfaceQuad> shortLabel = Lay("Hit:\t1", wide, _TextAnchor::UpperLeft);
    const std::vector<InterfaceQuad> longerLabel = Lay("Hits:\t1", wide, _TextAnchor::UpperLeft);
    ASSERT_EQ(shortLabel.size(), 5u) << "a tab has no glyph of its own";
    ASSERT_EQ(longerLabel.size(), 6u);
    // Quads come in the order of the text, so the last one is the digit after the tab. The labels
    // differ by a letter, and still the digit must start at the same x.
    EXPECT_FLOAT_EQ(shortLabel.back().min.x, longerLabel.back().min.x) << "both values start at the same column";
}

}  // namespace
}  // namespace citadel
