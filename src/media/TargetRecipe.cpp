/*
 * Turns the words of a picture's name into a recipe by comparing them with fixed word lists. Each
 * kind of request is gathered on its own: styles and glasses keep the order of the name, while
 * beards and colourings follow the order of their lists. Style words match loosely through the
 * stem comparison at the end; beards, mask, parts and colours must match exactly.
 */
#include "media/TargetRecipe.h"

#include <algorithm>
#include <array>

#include "media/NameMap.h"
#include "media/NameWords.h"

namespace app::media {

namespace {

// Both spellings of blond and grey are listed because parse compares colours exactly.
constexpr std::array<std::string_view, 15> kColourWords = {"black", "brown", "blond",  "blonde", "ginger",
                                                           "red",   "grey",  "gray",   "white",  "blue",
                                                           "pink",  "green", "purple", "orange", "yellow"};
// Words that name a hair style, whether or not a customer has it.
constexpr std::array<std::string_view, 13> kStyleWords = {"short", "long", "buzz",    "mohawk", "side",
                                                          "bob",   "bun",  "curl",    "pixie",  "bald",
                                                          "spiky", "afro", "ponytail"};
// Words key_of skips, since they tell what an object is and not which one.
constexpr std::array<std::string_view, 6> kNotKeys = {"hair", "cut", "glasses", "mask", "beard", "own"};
constexpr std::array<std::string_view, 3> kBeards = {"beard", "moustache", "goatee"};
// The other words read: what takes the beard off, the parts a colour is for, and "side part".
constexpr std::array<std::string_view, 7> kOther = {"shaven", "shaved", "clean", "skin",
                                                    "body",   "shirt",  "part"};

struct PartWords {
  TargetRecipe::Part part;
  std::initializer_list<std::string_view> names;
};
const std::array<PartWords, 3> kParts = {{{TargetRecipe::Part::Hair, {"hair"}},
                                          {TargetRecipe::Part::Body, {"skin", "body"}},
                                          {TargetRecipe::Part::Shirt, {"shirt"}}}};

template <class List>
bool in(const List& list, std::string_view w) {
  return std::find(list.begin(), list.end(), w) != list.end();
}

}  // namespace

TargetRecipe TargetRecipe::parse(std::string_view picture) {
  TargetRecipe r;
  const NameWords name(picture);
  r.words = name.words();
  const std::vector<std::string>& words = r.words;
  for (const std::string& w : words)
    if (std::any_of(kStyleWords.begin(), kStyleWords.end(), [&](auto s) { return same(w, s); }))
      r.styles.push_back(w);
  r.shaven = in(words, "shaven") || in(words, "shaved") || in(words, "clean") || name.negated("beard");
  // The views stored point into kBeards, not into the picture's words, so they stay valid when the
  // recipe is copied.
  for (std::string_view kind : kBeards)
    if (in(words, kind)) r.beards.push_back(kind);
  r.mask = in(words, "mask");
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    const std::size_t at = w.find("glasses");
    if (at == std::string::npos) continue;
    const std::string stuck = w.substr(0, at);  // "sun" in "sunglasses"
    // "sunglasses" gives which "sun" and is not plain; "round glasses" gives "round" and is plain.
    // When plain "glasses" is the first word, which stays empty.
    r.glasses.push_back({w, stuck.empty() && i > 0 ? words[i - 1] : stuck, stuck.empty()});
  }
  // Starts at the second word because the colour must stand directly before the part: "pink hair"
  // counts, "pink long hair" does not.
  for (const PartWords& p : kParts)
    for (std::size_t i = 1; i < words.size(); ++i)
      if (in(p.names, words[i]) && in(kColourWords, words[i - 1]))
        r.colourings.push_back({p.part, words[i - 1] + " " + words[i]});
  return r;
}

const TargetRecipe& TargetRecipe::of(std::string_view picture) {
  return read_once(picture, &parse);
}

bool TargetRecipe::reads(std::string_view word) {
  auto any = [&](const auto& list) {
    return std::any_of(list.begin(), list.end(),
                       [&](std::string_view w) { return same(word, w) || word == w; });
  };
  return any(kColourWords) || any(kStyleWords) || any(kNotKeys) || any(kBeards) || any(kOther);
}

std::string TargetRecipe::key_of(std::string_view object_name) {
  const NameWords name(object_name);
  for (const std::string& w : name.words())
    if (!in(kNotKeys, w)) return w;
  // A name made only of skipped words has no key, and same matches an empty key to nothing.
  return {};
}

bool TargetRecipe::same(std::string_view word, std::string_view key) {
  if (key.empty() || word.empty()) return false;
  auto stem = [](std::string_view s) {
    // Drops one final letter, so "curly" and "curls" both become "curl". Words of three letters or
    // fewer stay whole.
    if (s.size() > 3 && (s.back() == 's' || s.back() == 'y')) s.remove_suffix(1);
    return s;
  };
  return stem(word) == stem(key);
}

}  // namespace app::media
