// UTF-8 to UTF-16 units and back, malformed input included.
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

TEST(TextEncodingTest, WhatCannotBeReadShowsAsTheReplacementCharacter) {
  const struct {
    std::string utf8;
    std::u16string units;
  } cases[] = {
      {"\xff\x61", {0xFFFD, u'a'}},           // not a lead byte
      {"a\xe2\x82", {u'a', 0xFFFD, 0xFFFD}},  // cut off at the end: each byte on its own
      {"\xe2\x82\x62", {0xFFFD, u'b'}},       // ended early: the bytes read so far are one
      {"\x82", {0xFFFD}},                     // a continuation byte alone
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_to_utf16(c.utf8), c.units) << testing::PrintToString(c.utf8);
}

TEST(TextEncodingTest, HalfASurrogatePairShowsAsTheReplacementCharacter) {
  const std::u16string pole = utf8_to_utf16("\xf0\x9f\x92\x88!");
  EXPECT_EQ(utf16_to_utf8(std::u16string_view(pole).substr(0, 1)), "\xef\xbf\xbd");  // cut inside the pair
  EXPECT_EQ(utf16_to_utf8(std::u16string{0xDC88, u'!'}), "\xef\xbf\xbd!");           // a low half first
}

TEST(TextEncodingTest, CharactersAreCountedAsTheConversionReadsThem) {
  const struct {
    std::string utf8;
    std::size_t characters;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"a\xc3\xa9\xe2\x82\xac\xf0\x9f\x92\x88", 4},  // one, two, three and four bytes
      {"\xe2\x82\x62", 2},                           // a sequence ended early is one, then the "b"
      {"a\xe2\x82", 3},                              // cut off at the end: each byte on its own
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_characters(c.utf8), c.characters) << testing::PrintToString(c.utf8);
    // As many as the conversion gives, a pair of units counting one.
    std::size_t from_units = 0;
    for (const char16_t u : utf8_to_utf16(c.utf8)) from_units += u < 0xDC00 || u >= 0xE000;
    EXPECT_EQ(from_units, c.characters) << testing::PrintToString(c.utf8);
  }
}

}  // namespace
}  // namespace engine
