// Text layout and drawing text through the glyph atlas.
#include <gtest/gtest.h>

#include "../support/GlFixture.h"
#include "media/FrameCapture.h"
#include "media/UiBatch.h"

namespace app::media {
namespace {

using engine::Vec2;

// Loads the default font for each test and lays text out in a box whose corner is at (100, 50), so
// expected pen positions carry that offset. A font that fails to load ends the test in SetUp,
// before its body runs.
class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(font.load(Font::default_file(), error)) << error;
  }
  TextLayout lay(const std::vector<TextRun>& runs, Vec2 size, TextAlign align = TextAlign::Left) {
    return TextLayout::lay_out(font, runs, {100, 50}, size, align);
  }
  Font font;
};

TEST_F(TextLayoutTest, WrapsAtTheBoxWidthAndKeepsLineBreaks) {
  const TextLayout one = lay({{"Fade on the sides", 20}}, {1000, 100});
  EXPECT_EQ(one.line_count, 1);
  EXPECT_EQ(one.glyphs.size(), 14u);  // spaces place no glyph
  // The narrow box is cut from the measured one-line width, so the text has to wrap whatever the
  // font's own widths are.
  const TextLayout narrow = lay({{"Fade on the sides", 20}}, {one.extent.x * 0.6f, 100});
  EXPECT_EQ(narrow.line_count, 2);
  EXPECT_LE(narrow.extent.x, one.extent.x * 0.6f + 0.5f);
  const TextLayout broken = lay({{"Fade\non the sides", 20}}, {1000, 100});
  EXPECT_EQ(broken.line_count, 2);
  // The second line starts back at the left edge, one line lower.
  EXPECT_FLOAT_EQ(broken.glyphs[4].pen.x, broken.glyphs[0].pen.x);
  // Glyph 4 is the "o" of "on": F, a, d, e are 0 to 3 and the line break places none.
  EXPECT_GT(broken.glyphs[4].pen.y, broken.glyphs[0].pen.y + 15);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheLineInTheBoxAndTheBlockIsCentredVertically) {
  const Vec2 box{400, 200};
  const TextLayout left = lay({{"Hi", 30}}, box, TextAlign::Left);
  const TextLayout centre = lay({{"Hi", 30}}, box, TextAlign::Centre);
  const TextLayout right = lay({{"Hi", 30}}, box, TextAlign::Right);
  // The left-aligned extent is the width of the line itself, not of the box, so box.x - w is the
  // free room: none of it goes before a left-aligned line, half before a centred one, all before a
  // right-aligned one.
  const float w = left.extent.x;
  EXPECT_NEAR(left.glyphs[0].pen.x, 100, 1);
  EXPECT_NEAR(centre.glyphs[0].pen.x, 100 + (box.x - w) / 2, 1);
  EXPECT_NEAR(right.glyphs[0].pen.x, 100 + box.x - w, 1);
  // Baseline below the middle by about the ascent minus half the line height.
  const float baseline = left.glyphs[0].pen.y;
  // The box's middle is at 50 + 200 / 2 = 150, so the baseline must fall between 150 and 180.
  EXPECT_GT(baseline, 50 + box.y / 2);
  EXPECT_LT(baseline, 50 + box.y / 2 + 30);
}

TEST_F(TextLayoutTest, SizedRunsKeepTheirSizeAndWidenTheirLine) {
  const TextLayout mixed = lay({{"10%", 60}, {" done", 20}}, {1000, 300});
  // Three glyphs of "10%" and four of "done"; the space that opens the second run places none, so
  // glyph 6 is the final "e" at size 20.
  ASSERT_EQ(mixed.glyphs.size(), 7u);
  EXPECT_EQ(mixed.glyphs[0].pixel_size, 60);
  EXPECT_EQ(mixed.glyphs[6].pixel_size, 20);
  const TextLayout small = lay({{"10% done", 20}}, {1000, 300});
  EXPECT_GT(mixed.extent.x, small.extent.x * 1.5f);
  // The tallest run sets the line's height: 60 against 20 is about three times, well over the two
  // asked for.
  EXPECT_GT(mixed.extent.y, small.extent.y * 2);
}

// The literals are split before "b" because b is a hex digit and would otherwise be read as part
// of the escape.
TEST_F(TextLayoutTest, BrokenBytesAreLaidOutAndMeasuredAsReplacementCharacters) {
  // "\xe2\x82" is one broken sequence: one U+FFFD, as engine::next_code_point reads it.
  const TextLayout broken = lay({{"a\xe2\x82"
                                  "b",
                                  20}},
                                {1000, 100});
  ASSERT_EQ(broken.glyphs.size(), 3u);
  EXPECT_EQ(broken.glyphs[1].codepoint, U'\uFFFD');
  // Exact equality is fair here, since both strings must come down to the same three code points.
  EXPECT_EQ(broken.extent.x, lay({{"a\xef\xbf\xbd"
                                   "b",
                                   20}},
                                 {1000, 100})
                                 .extent.x);
  EXPECT_EQ(font.measure("a\xe2\x82"
                         "b",
                         20),
            font.measure("a\xef\xbf\xbd"
                         "b",
                         20));
  // Five bytes but three characters: the width is the sum of their advances plus the kerning of
  // each neighbouring pair, in order.
  EXPECT_FLOAT_EQ(font.measure("\xc3\xa9t\xc3\xa9", 20),
                  font.advance(U'\u00e9', 20) * 2 + font.advance(U't', 20) +
                      font.kerning(U'\u00e9', U't', 20) + font.kerning(U't', U'\u00e9', 20));
}

class TextDrawingTest : public GlFixture {};

TEST_F(TextDrawingTest, GlyphsFromTheAtlasPutInkWhereTheTextIsAndNowhereElse) {
  Font font;
  std::string error;
  ASSERT_TRUE(font.load(Font::default_file(), error)) << error;
  GlyphAtlas atlas(font);
  UiBatch batch;
  ASSERT_TRUE(batch.init(window->shader_header(), error)) << error;
  gl().ClearColor(0, 0, 0, 1);
  gl().Clear(GL_COLOR_BUFFER_BIT);
  batch.begin({kWidth, kHeight});
  // The box is the top-left quarter of the frame, so any lit pixel outside that quarter is stray
  // ink.
  const TextLayout layout =
      TextLayout::lay_out(font, {{"Barber", 24}}, {0, 0}, {kWidth / 2.0f, kHeight / 2.0f}, TextAlign::Centre);
  batch.text(atlas, layout, {1, 1, 1, 1});
  // The text has to be flushed before the frame is read back, or the count below could miss it.
  batch.flush();
  const Image frame = capture_frame(kWidth, kHeight);
  int ink_in_box = 0, ink_elsewhere = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool lit = frame.at(x, y).r > 128;
      (x < kWidth / 2 && y < kHeight / 2 ? ink_in_box : ink_elsewhere) += lit ? 1 : 0;
    }
  EXPECT_GT(ink_in_box, 150);
  EXPECT_EQ(ink_elsewhere, 0);
  // The same glyph at another size is a new atlas entry; at the same size it is shared.
  const GlyphAtlas::Entry& a = atlas.glyph(U'B', 24);
  // Addresses are compared, not contents: the second request must return the very same entry. The
  // reference is used again beside the request for size 48, so entries must stay in place as
  // others are added.
  EXPECT_EQ(&a, &atlas.glyph(U'B', 24));
  EXPECT_GT(atlas.glyph(U'B', 48).height, a.height);
}

}  // namespace
}  // namespace app::media
