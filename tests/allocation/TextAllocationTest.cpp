// Reading and measuring text, as a drawn frame does for every key chip and hint it lays out, allocates
// nothing: the code points are read in place, broken sequences included.
#include <gtest/gtest.h>

#include <string>

#include "../support/AllocationCounter.h"
#include "media/Font.h"
#include "platform/ui/TextEncoding.h"

namespace {

TEST(TextAllocationTest, MeasuringAndReadingTextAllocatesNothing) {
  app::media::Font font;
  std::string error;
  ASSERT_TRUE(font.load(app::media::Font::default_file(), error)) << error;
  const std::string texts[] = {"Shave the beard on the left side of his face, then the right",
                               "caf\xc3\xa9 \xe2\x82\xac 5 \xf0\x9f\x92\x88",
                               "broken \xe2\x82 \xff\xc0\xaf end", ""};
  float width = 0;
  std::size_t code_points = 0;

  const std::uint64_t before = allocation::count();
  for (const std::string& text : texts) {
    width += font.measure(text, 24);
    code_points += engine::utf8_characters(text);
    for (std::size_t at = 0; at < text.size(); ++code_points) engine::next_code_point(text, at);
  }
  EXPECT_EQ(allocation::count() - before, 0u);
  EXPECT_GT(width, 0);
  EXPECT_GT(code_points, 0u);
}

}  // namespace
