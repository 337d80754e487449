#pragma once
// The words of an asset name, for choosing what to generate: split at
// anything that is not a letter and at lower-to-upper case changes
// ("Customer_BlondBeard2" reads as customer, blond, beard), lower-cased.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace app::media {

class NameWords {
 public:
  /// Splits the name into its words.
  explicit NameWords(std::string_view name);

  /// A word of the name starts with `word` ("blonde" has "blond"; "beard" has "bear" too, so whole words
  /// that are prefixes of others go through is()).
  bool has(std::string_view word) const;
  /// Any of the words is a prefix of a word of the name.
  bool has_any(std::initializer_list<std::string_view> words) const;
  /// A word of the name is exactly `word` or its plural.
  bool is(std::string_view word) const;
  /// The word is negated: "no" before it, or glued to it ("nobeard", "no_beard").
  bool negated(std::string_view word) const;
  /// The words in order, and whether there are none.
  const std::vector<std::string>& words() const { return words_; }
  bool empty() const { return words_.empty(); }

 private:
  std::vector<std::string> words_;
};

}  // namespace app::media
