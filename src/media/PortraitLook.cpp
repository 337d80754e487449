/*
 * Turns a picture name into a portrait's look, so one name gives the same face again. Words found
 * in the name settle hair, beard, glasses and mask through the tables below, and what they leave
 * open is drawn from a hash of the whole name. The draws share one running value, so their order
 * and the sizes of the lists are part of the result. Two smaller tests serve the recipe parser:
 * whether a name asks for a portrait at all, and whether a word is one a look knows.
 */
#include "media/PortraitLook.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "media/NameWords.h"
#include "platform/animation/StringHash.h"

namespace app::media {

namespace {

// Order matters twice: the first entry found in a name wins, and the first six, black to grey, are
// the colours drawn when none is named.
const std::array<std::pair<const char*, Rgba>, 14> kHairColours = {{
    {"black", {25, 22, 22, 255}},
    {"brown", {100, 62, 35, 255}},
    {"blond", {232, 196, 104, 255}},
    {"ginger", {196, 90, 40, 255}},
    {"red", {180, 50, 35, 255}},
    {"grey", {150, 150, 150, 255}},
    {"gray", {150, 150, 150, 255}},
    {"white", {235, 235, 230, 255}},
    {"blue", {50, 90, 210, 255}},
    {"pink", {235, 110, 170, 255}},
    {"green", {60, 170, 80, 255}},
    {"purple", {130, 60, 170, 255}},
    {"orange", {240, 140, 40, 255}},
    {"yellow", {240, 215, 60, 255}},
}};

// The first row that matches wins, not the first word of the name: "short curly" gives Curly
// because that row stands above Short. Entries match as word beginnings, so "spik" covers both
// "spiky" and "spiked".
const std::array<std::pair<const char*, PortraitLook::Hair>, 14> kHairStyles = {{
    {"bald", PortraitLook::Hair::Bald},
    {"mohawk", PortraitLook::Hair::Mohawk},
    {"mohican", PortraitLook::Hair::Mohawk},
    {"curly", PortraitLook::Hair::Curly},
    {"afro", PortraitLook::Hair::Curly},
    {"buzz", PortraitLook::Hair::Buzz},
    {"crew", PortraitLook::Hair::Buzz},
    {"spik", PortraitLook::Hair::Spiky},
    {"punk", PortraitLook::Hair::Spiky},
    {"bun", PortraitLook::Hair::Bun},
    {"ponytail", PortraitLook::Hair::Bun},
    {"long", PortraitLook::Hair::Long},
    {"short", PortraitLook::Hair::Short},
    {"fade", PortraitLook::Hair::Buzz},
}};

const std::array<std::pair<const char*, PortraitLook::Mask>, 9> kMasks = {{
    {"cat", PortraitLook::Mask::Cat},
    {"dog", PortraitLook::Mask::Dog},
    {"panda", PortraitLook::Mask::Panda},
    {"bear", PortraitLook::Mask::Bear},
    {"fox", PortraitLook::Mask::Fox},
    {"pig", PortraitLook::Mask::Pig},
    {"rabbit", PortraitLook::Mask::Rabbit},
    {"bunny", PortraitLook::Mask::Rabbit},
    {"frog", PortraitLook::Mask::Frog},
}};

// The size of this list divides the running hash, so adding a skin changes the later draws of
// existing names too, not just their skin.
const std::array<Rgba, 5> kSkins = {{{250, 214, 186, 255},
                                     {236, 192, 160, 255},
                                     {205, 150, 110, 255},
                                     {160, 105, 70, 255},
                                     {105, 68, 45, 255}}};
const std::array<Rgba, 6> kShirts = {{{60, 110, 190, 255},
                                      {190, 60, 60, 255},
                                      {60, 150, 90, 255},
                                      {230, 180, 50, 255},
                                      {120, 80, 160, 255},
                                      {70, 70, 80, 255}}};
const std::array<Rgba, 5> kBackgrounds = {{{200, 225, 240, 255},
                                           {240, 220, 200, 255},
                                           {215, 240, 210, 255},
                                           {240, 210, 225, 255},
                                           {225, 220, 245, 255}}};

// Words that ask for a portrait (a customer or any look word).
constexpr std::array<std::string_view, 23> kPortraitWords = {
    "customer", "client", "portrait", "face", "target", "mission", "look",  "person",
    "avatar",   "beard",  "glasses",  "mask", "hair",   "mohawk",  "bald",  "man",
    "woman",    "girl",   "boy",      "lady", "guy",    "male",    "female"};

// The other words a look reads.
constexpr std::array<std::string_view, 10> kLookWords = {"moustache", "mustache",   "goatee", "shaved",
                                                         "clean",     "sunglasses", "shades", "eyeglass",
                                                         "no",        "without"};

template <class List>
bool starts_with_any(std::string_view word, const List& list) {
  // A word shorter than the prefix simply fails to match, since substr stops at the word's end.
  return std::any_of(list.begin(), list.end(),
                     [&](std::string_view prefix) { return word.substr(0, prefix.size()) == prefix; });
}

}  // namespace

bool PortraitLook::describes_portrait(const NameWords& words) {
  return std::any_of(kPortraitWords.begin(), kPortraitWords.end(),
                     [&](std::string_view w) { return words.has(w); });
}

// Wider than describes_portrait: "curly" or "moustache" is known here, yet does not make a name a
// portrait by itself.
bool PortraitLook::reads(std::string_view word) {
  auto first = [](const auto& list) {
    std::vector<std::string_view> out;
    for (const auto& [w, value] : list) out.emplace_back(w);
    return out;
  };
  // Built once on the first call; the views point at string literals, so they stay valid.
  static const std::vector<std::string_view> colours = first(kHairColours), styles = first(kHairStyles),
                                             masks = first(kMasks);
  return starts_with_any(word, kPortraitWords) || starts_with_any(word, kLookWords) ||
         starts_with_any(word, colours) || starts_with_any(word, styles) || starts_with_any(word, masks);
}

PortraitLook PortraitLook::from_name(std::string_view name) {
  const NameWords n(name);
  std::uint32_t h = static_cast<std::uint32_t>(engine::string_hash(name));
  auto pick = [&](std::uint32_t count) {
    const std::uint32_t v = h % count;
    // Stirs the hash for the next draw, wrapping at 32 bits. With h at 13 and count 5, the draw is
    // 3 and h becomes 2 ^ 147926525 = 147926527.
    h = h / count ^ (h * 2654435761u);
    return v;
  };
  PortraitLook look;
  look.female = n.has("female") || n.has("woman") || n.has("girl") || n.has("lady");
  look.skin = kSkins[pick(kSkins.size())];
  look.shirt = kShirts[pick(kShirts.size())];
  look.background = kBackgrounds[pick(kBackgrounds.size())];

  look.hair_colour = kHairColours[pick(6)].second;  // a natural colour unless one is named
  for (const auto& [word, colour] : kHairColours)
    if (n.has(word)) {
      look.hair_colour = colour;
      break;
    }
  const std::array<Hair, 5> common = {Hair::Short, Hair::Long, Hair::Curly, Hair::Spiky, Hair::Buzz};
  look.hair = look.female ? (pick(2) ? Hair::Long : Hair::Bun) : common[pick(common.size())];
  for (const auto& [word, style] : kHairStyles)
    if (n.has(word)) {
      look.hair = style;
      break;
    }

  // These words only hold back a full beard; a moustache or goatee is tested first, so "clean
  // moustache" still gets its moustache.
  const bool no_beard = n.negated("beard") || n.has("shaved") || n.has("clean");
  if (n.has("moustache") || n.has("mustache"))
    look.beard = Beard::Moustache;
  else if (n.has("goatee"))
    look.beard = Beard::Goatee;
  else if (n.has("beard") && !no_beard)
    look.beard = Beard::Full;

  look.sunglasses = n.has("sunglasses") || n.has("shades");
  const bool no_glasses = n.negated("glasses");
  // Sunglasses count as glasses too, because "sunglasses" does not begin with "glasses" and would
  // not match by itself.
  look.glasses = !no_glasses && (look.sunglasses || n.has("glasses") || n.has("eyeglass"));
  if (n.negated("mask")) return look;
  // Whole words only, since "beard" begins with "bear" and would otherwise put a bear mask on
  // every bearded customer. An animal gives its mask even without the word "mask".
  for (const auto& [word, mask] : kMasks)
    if (n.is(word)) {
      look.mask = mask;
      return look;
    }
  // A mask with no animal named is drawn from values 1 to 8, matching the eight different masks in
  // kMasks; the range must follow the Mask enum if that changes.
  if (n.has("mask")) look.mask = static_cast<Mask>(1 + pick(8));
  return look;
}

}  // namespace app::media
