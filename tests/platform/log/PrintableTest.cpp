// Outside values made printable for a log line: control characters escaped, everything else kept.
#include "platform/log/Printable.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(PrintableTest, EscapesControlCharactersAndKeepsTheRest) {
  using namespace std::string_literals;
  struct Case {
    std::string value;
    std::string shown;
  };
  const Case cases[] = {
      {"", ""},
      {"plain words, 'quotes' and \"more\"", "plain words, 'quotes' and \"more\""},
      {"two\nlines", "two\\nlines"},
      {"carriage\rreturn", "carriage\\rreturn"},
      {"tab\there", "tab\\there"},
      {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
      {"nul\0inside"s, "nul\\x00inside"},
      {"\x01\x07\x08\x0b\x0c\x1f", "\\x01\\x07\\x08\\x0b\\x0c\\x1f"},
      {"del\x7f", "del\\x7f"},
      {"C:\\path\\n", "C:\\path\\n"},  // a backslash typed stays as it is
      {"caf\xc3\xa9 \xe2\x9c\x82 \xf0\x9f\x92\x88",
       "caf\xc3\xa9 \xe2\x9c\x82 \xf0\x9f\x92\x88"},  // UTF-8 kept
      {"csi \xc2\x9b"
       "31m",
       "csi \\u009b31m"},                // a C1 control (U+009B) written as UTF-8
      {"nbsp\xc2\xa0", "nbsp\xc2\xa0"},  // U+00A0 is text
      {"raw \x9b"
       "31m",
       "raw \\x9b31m"},                    // a C1 byte on its own is no UTF-8
      {"cut \xe2\x9c", "cut \\xe2\\x9c"},  // a sequence cut short
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      {"past the end \xf4\x90\x80\x80", "past the end \\xf4\\x90\\x80\\x80"},
      {"\xff\xfe", "\\xff\\xfe"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(printable(c.value), c.shown) << "value of " << c.value.size() << " bytes";
}

TEST(PrintableTest, WhatItShowsHasNoControlCharacterLeft) {
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);
  const std::string shown = printable(every_byte);
  for (char c : shown) {
    const auto u = static_cast<unsigned char>(c);
    EXPECT_TRUE(u >= 0x20 && u != 0x7f && u < 0x80) << "byte " << static_cast<int>(u) << " left in " << shown;
  }
}

}  // namespace
}  // namespace engine
