#pragma once
// Size markup in UI text: "<size=35>10%</size> done". Tags nest; a tag that is
// malformed, out of range or without its partner is shown as plain text, so a
// typo in game text is visible on screen and never breaks anything.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RichText {
  /// Sizes a tag may set; anything else makes the tag plain text.
  static constexpr int kMinSize = 1;
  static constexpr int kMaxSize = 1000;

  /// A stretch of visible text drawn at one size.
  struct Run {
    std::string text;
    int size = 0;
    bool operator==(const Run&) const = default;
  };

  /// Runs in reading order; neighbours always differ in size and none is empty.
  std::vector<Run> runs;
  /// The visible text without the tags that took effect.
  std::string plain;

  /// Splits `text` into runs; text outside any tag has `base_size`.
  static RichText parse(std::string_view text, int base_size);
  /// The same into `out`, in the room its runs have: parsing a text again allocates nothing once they
  /// have held as much.
  static void parse(std::string_view text, int base_size, RichText& out);
};

}  // namespace engine
