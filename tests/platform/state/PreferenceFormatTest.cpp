// The bytes of the save file: exact round trips, and damage that is always noticed.
#include "platform/state/PreferenceFormat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Supplies the awkward keys and extreme values that the tests below encode, truncate and corrupt.
// Two keys differ only in case, one is empty, and others hold the characters a text format has to
// escape. The key with an embedded NUL is built with an explicit length of 10, because a plain
// literal would end at the NUL and leave only "nul".
PreferenceValues sample_values() {
  return {
      {"best_score", 1200},
      {"Best_Score", -7},
      {"", 1},
      {"a=b", 2},
      {"quote\"inside", 3},
      {"line\nbreak", 4},
      {"tab\tand\\backslash", 5},
      {"{\"looks\": \"like json\"}", 6},
      {"barbier-\xC3\xA9\xE2\x9C\x82", 7},
      {std::string("nul\0inside", 10), 8},
      {"min", std::numeric_limits<std::int32_t>::min()},
      {"max", std::numeric_limits<std::int32_t>::max()},
  };
}

// The empty set is tried as well, since a store without entries must still give a file that
// decodes without damage.
TEST(PreferenceFormatTest, ValuesRoundTripExactly) {
  for (const PreferenceValues& values : {PreferenceValues{}, sample_values()}) {
    DecodedPreferences decoded = decode_preferences(encode_preferences(values));
    EXPECT_THAT(decoded.damage, IsEmpty());
    EXPECT_THAT(decoded.skipped, IsEmpty());
    EXPECT_EQ(decoded.values, values);
  }
}

// Inserting in reverse order shows that the bytes depend on the contents alone and not on how the
// container was filled.
TEST(PreferenceFormatTest, SameValuesGiveTheSameBytes) {
  PreferenceValues reversed;
  const PreferenceValues values = sample_values();
  for (auto it = values.rbegin(); it != values.rend(); ++it) reversed.insert(*it);
  EXPECT_EQ(encode_preferences(reversed), encode_preferences(values));
}

TEST(PreferenceFormatTest, EveryTruncationIsNoticed) {
  const std::string file = encode_preferences(sample_values());
  // The bound leaves out the full length, which is the one prefix that must decode; length 0 is
  // included, so an empty file counts as damage.
  for (std::size_t length = 0; length < file.size(); ++length)
    EXPECT_THAT(decode_preferences(file.substr(0, length)).damage, ::testing::Not(IsEmpty()))
        << "length " << length;
}

TEST(PreferenceFormatTest, EveryChangedByteIsNoticed) {
  const std::string file = encode_preferences(sample_values());
  for (std::size_t at = 0; at < file.size(); ++at) {
    // No mask is zero, so each pass really changes the byte. 0x20 turns a lowercase letter into
    // its uppercase form, which would slip through in the checksum's hex digits if the decoder
    // accepted both cases.
    for (unsigned char mask : {0x01, 0x20, 0x80, 0xFF}) {
      std::string changed = file;
      changed[at] = static_cast<char>(changed[at] ^ mask);
      DecodedPreferences decoded = decode_preferences(changed);
      EXPECT_THAT(decoded.damage, ::testing::Not(IsEmpty())) << "byte " << at << " ^ " << int(mask);
      // Damage must also withhold the values, so that a caller cannot pick up half-read entries.
      EXPECT_THAT(decoded.values, IsEmpty());
    }
  }
}

TEST(PreferenceFormatTest, DamageIsDescribed) {
  const std::string good = encode_preferences({{"chairs", 3}});
  // The header ends at the first newline, so this is the offset of the first body byte.
  const std::size_t body_start = good.find('\n') + 1;
  std::string changed_body = good;
  // Swapping one digit for another keeps the length right, which leaves the checksum as the only
  // thing that can notice.
  changed_body[good.rfind('3')] = '4';  // the value, the last '3' of the file
  struct Case {
    std::string name;
    std::string bytes;
    std::string description;
  };
  // The offsets follow the header "barber-prefs 1 <length> <checksum>": the text up to the length
  // is 15 characters, so substr(15) keeps everything after the version. The checksum's 8 hex
  // digits and the newline take the 9 characters before body_start. The last two cases go through
  // frame_preference_body, so their header matches and only the JSON itself can be at fault.
  const Case cases[] = {
      {"empty", "", "empty"},
      {"garbage", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", "not a preferences file"},
      {"bare JSON", "{\"chairs\": 3}\n", "not a preferences file"},
      {"cut in the magic word", good.substr(0, 6), "truncated"},
      {"cut in the header", good.substr(0, 20), "truncated"},
      {"cut in the body", good.substr(0, good.size() - 3), "truncated"},
      {"junk after the body", good + "tail", "4 unexpected bytes"},
      {"changed body", changed_body, "checksum mismatch"},
      {"newer version", "barber-prefs 2 " + good.substr(15), "unsupported format version 2"},
      {"uppercase checksum", good.substr(0, body_start - 9) + "ABCDEF01\n" + good.substr(body_start),
       "malformed"},
      {"leading zero in the length", "barber-prefs 1 0" + good.substr(15), "malformed"},
      {"JSON that is no object", frame_preference_body("[1, 2]"), "not a JSON object"},
      {"broken JSON", frame_preference_body("{\"chairs\": "), "not valid JSON"},
  };
  for (const Case& c : cases) {
    DecodedPreferences decoded = decode_preferences(c.bytes);
    EXPECT_THAT(decoded.damage, HasSubstr(c.description)) << c.name;
    EXPECT_THAT(decoded.values, IsEmpty()) << c.name;
  }
}

// Skipped entries are not damage: the file stays readable and the caller decides what to do about
// them. The limits are tested one step beyond each end, and "huge" is 2 to the power 64, too big
// even for a 64-bit integer. A whole number written as 2.0 is still refused.
TEST(PreferenceFormatTest, EntriesThatAreNotInt32AreSkippedAndTheRestKept) {
  DecodedPreferences decoded = decode_preferences(frame_preference_body(R"({
    "kept": 5, "min": -2147483648, "max": 2147483647,
    "too big": 2147483648, "too small": -2147483649, "huge": 18446744073709551616,
    "fraction": 1.5, "written as float": 2.0, "text": "7", "nothing": null, "list": [1], "object": {"a": 1},
    "yes": true
  })"));
  EXPECT_THAT(decoded.damage, IsEmpty());
  EXPECT_EQ(decoded.values, (PreferenceValues{{"kept", 5}, {"min", -2147483648}, {"max", 2147483647}}));
  EXPECT_THAT(decoded.skipped, UnorderedElementsAre("\"too big\"", "\"too small\"", "\"huge\"",
                                                    "\"fraction\"", "\"written as float\"", "\"text\"",
                                                    "\"nothing\"", "\"list\"", "\"object\"", "\"yes\""));
}

TEST(PreferenceFormatTest, OnlyValidUtf8KeysAreStorable) {
  for (std::string_view key : {"", "plain", "caf\xC3\xA9", "\xF0\x9F\x92\x88", "quote\"\n"})
    EXPECT_TRUE(is_storable_key(key)) << quoted_key(key);
  // In order: a byte that UTF-8 never uses, a lead byte without its continuation, a slash encoded
  // in two bytes instead of one, and the encoding of the surrogate U+D800.
  for (std::string_view key : {"\xFF", "cut \xC3", "overlong \xC0\xAF", "surrogate \xED\xA0\x80"})
    EXPECT_FALSE(is_storable_key(key)) << quoted_key(key);
}

}  // namespace
}  // namespace engine
