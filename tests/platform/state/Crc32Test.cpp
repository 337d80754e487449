// The checksum that guards the save file.
#include "platform/state/Crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(Crc32Test, MatchesThePublishedCheckValues) {
  struct Case {
    std::string input;
    std::uint32_t crc;
  };
  const Case cases[] = {
      {"", 0x00000000u},
      {"123456789", 0xCBF43926u},  // the check value every CRC-32 (IEEE) implementation publishes
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
      {std::string(1, '\0'), 0xD202EF8Du},
  };
  for (const Case& c : cases) EXPECT_EQ(crc32(c.input), c.crc) << '"' << c.input << '"';
}

TEST(Crc32Test, ContinuesAcrossPieces) {
  const std::string text = "hot towel, straight razor, aftershave";
  for (std::size_t cut = 0; cut <= text.size(); ++cut)
    EXPECT_EQ(crc32(text.substr(cut), crc32(text.substr(0, cut))), crc32(text)) << "cut at " << cut;
}

}  // namespace
}  // namespace engine
