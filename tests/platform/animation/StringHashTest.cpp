// The parameter-name hash: fixed FNV-1a values, so numbers kept by game code stay valid everywhere.
#include <gtest/gtest.h>

#include "platform/animation/StringHash.h"

namespace engine {
namespace {

// Usable where game code needs a constant (a switch label, a static table).
static_assert(string_hash("a") == static_cast<std::int32_t>(0xe40c292cu));

TEST(StringHashTest, MatchesFnv1a32OverUtf8Bytes) {
  struct Case {
    std::string_view text;
    std::uint32_t expected;  // FNV-1a 32-bit of the bytes
  };
  const Case cases[] = {
      {"", 0x811c9dc5u},  // the offset basis: no byte mixed in
      {"a", 0xe40c292cu},   {"foobar", 0xbf9cf968u},
      {"Sit", 0x28bc2bffu}, {"\xc3\xa9", 0x1e9de8c1u},  // "é" as UTF-8: bytes above 127 must not sign-extend
  };
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<std::uint32_t>(string_hash(c.text)), c.expected) << "'" << c.text << "'";
}

TEST(StringHashTest, ReadsAsSignedAndSeparatesCloseNames) {
  EXPECT_EQ(string_hash(""), -2128831035);
  EXPECT_NE(string_hash("isWalking"), string_hash("isWalkinG"));
  EXPECT_NE(string_hash("ab"), string_hash("ba"));
}

}  // namespace
}  // namespace engine
