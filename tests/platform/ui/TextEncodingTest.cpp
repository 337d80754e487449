// UTF-8 read code point by code point, to UTF-16 units and back, malformed input included.
#include <gtest/gtest.h>

#include "platform/ui/TextEncoding.h"

namespace engine {
namespace {

TEST(TextEncodingTest, WellFormedTextGoesThereAndBack) {
  const std::string text = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x92\x88";  // a, e acute, euro, barber pole
  const std::u16string units = utf8_to_utf16(text);
  EXPECT_EQ(units, (std::u16string{u'a', u'\u00e9', u'\u20ac', 0xD83D, 0xDC88}));
  EXPECT_EQ(utf16_to_utf8(units), text);
}

std::u32string code_points(std::string_view utf8) {
  std::u32string out;
  for (std::size_t at = 0; at < utf8.size();) out.push_back(next_code_point(utf8, at));
  return out;
}

TEST(TextEncodingTest, EachMaximalPartOfABrokenSequenceIsOneReplacementCharacter) {
  constexpr char32_t X = 0xFFFD;
  const struct {
    std::string utf8;
    std::u32string code_points;
  } cases[] = {
      // Well formed, at the edges of each length and around the surrogates.
      {"\x7f", {0x7F}},
      {"\xc2\x80\xdf\xbf", {0x80, 0x7FF}},
      {"\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf", {0x800, 0xD7FF, 0xE000, 0xFFFF}},
      {"\xf0\x90\x80\x80\xf4\x8f\xbf\xbf", {0x10000, 0x10FFFF}},
      {std::string("a\0b", 3), {U'a', 0, U'b'}},
      // Bytes that start nothing.
      {"\x80", {X}},
      {"\xbf\x61", {X, U'a'}},
      {"\xc0\xaf", {X, X}},  // C0 and C1 lead only overlong forms
      {"\xc1\xbf", {X, X}},
      {"\xf5\x80\x80\x80", {X, X, X, X}},  // past U+10FFFF
      {"\xff\xfe", {X, X}},
      // Sequences that cannot be finished: what was read is one, the byte that stops it starts afresh.
      {"a\xe2\x82", {U'a', X}},
      {"\xf0\x9f\x92", {X}},
      {"\xe2\x82\x62", {X, U'b'}},
      {"\xe2\xe2\x82\xac", {X, U'\u20ac'}},
      {"\xf0\x9f\xf0\x9f\x92\x88", {X, 0x1F488}},
      // Overlong forms, surrogates and code points past U+10FFFF: the second byte is already wrong.
      {"\xe0\x80\xaf", {X, X, X}},
      {"\xf0\x8f\xbf\xbf", {X, X, X, X}},
      {"\xed\xa0\x80", {X, X, X}},
      {"\xf4\x90\x80\x80", {X, X, X, X}},
      // The Unicode standard's own example of maximal subparts.
      {"\x61\xf1\x80\x80\xe1\x80\xc2\x62\x80\x63\x80\xbf\x64", {U'a', X, X, X, U'b', X, U'c', X, X, U'd'}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(code_points(c.utf8), c.code_points) << testing::PrintToString(c.utf8);
    EXPECT_EQ(utf8_characters(c.utf8), c.code_points.size()) << testing::PrintToString(c.utf8);
  }
}

TEST(TextEncodingTest, UnitsAreTheCodePointsReadOneByOne) {
  EXPECT_EQ(utf8_to_utf16("\xff\x61\xe2\x82\xf0\x9f\x92\x88"),
            (std::u16string{0xFFFD, u'a', 0xFFFD, 0xD83D, 0xDC88}));
}

TEST(TextEncodingTest, HalfASurrogatePairShowsAsTheReplacementCharacter) {
  const std::u16string pole = utf8_to_utf16("\xf0\x9f\x92\x88!");
  EXPECT_EQ(utf16_to_utf8(std::u16string_view(pole).substr(0, 1)), "\xef\xbf\xbd");  // cut inside the pair
  EXPECT_EQ(utf16_to_utf8(std::u16string{0xDC88, u'!'}), "\xef\xbf\xbd!");           // a low half first
}

TEST(TextEncodingTest, CharactersAreCountedAsTheConversionReadsThem) {
  for (const std::string text :
       {"", "abc", "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x92\x88", "\xe2\x82\x62", "a\xe2\x82"}) {
    // As many as the conversion gives, a pair of units counting one.
    std::size_t from_units = 0;
    for (const char16_t u : utf8_to_utf16(text)) from_units += u < 0xDC00 || u >= 0xE000;
    EXPECT_EQ(utf8_characters(text), from_units) << testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace engine
