#include "media/PictureRecipe.h"

#include <algorithm>
#include <array>

#include "media/NameMap.h"
#include "media/NameWords.h"
#include "media/TargetRecipe.h"

namespace app::media {

namespace {

using K = PictureKind;

// One row per kind a name can ask for, in the order they are tried: the first row whose words the name has
// (a word of the name starting with one of `prefixes`, or being one of `whole`), and whose `also` holds,
// gives the kind; `refine` then picks among related kinds.
struct KindRule {
  std::vector<std::string_view> prefixes;
  std::vector<std::string_view> whole;
  K kind;
  bool (*also)(const NameWords&) = nullptr;
  K (*refine)(const NameWords&) = nullptr;
};

const std::vector<KindRule>& kind_rules() {
  static const std::vector<KindRule> rules = {
      // Whole-screen pictures first: "menu backdrop" is neither a home nor an arrow.
      {{"backdrop"}, {}, K::Backdrop},
      {{"toggle"},
       {},
       K::ToggleOn,
       nullptr,
       [](const NameWords& n) { return n.is("off") ? K::ToggleOff : K::ToggleOn; }},
      // Control icons next: they are named by what the control does ("icon chair up", "icon turn left").
      {{"crosshair", "reticle"}, {}, K::Crosshair},
      {{"fist", "punch"}, {}, K::Fist},
      {{"chair"},
       {},
       K::ChairUp,
       nullptr,
       [](const NameWords& n) { return n.is("down") ? K::ChairDown : K::ChairUp; }},
      {{"turn", "rotate", "spin"},
       {},
       K::TurnLeft,
       nullptr,
       [](const NameWords& n) { return n.is("right") ? K::TurnRight : K::TurnLeft; }},
      {{"grab", "pick", "take"}, {}, K::Grab},
      {{"throw", "drop", "putback"}, {}, K::Throw},
      {{"restart", "retry", "again", "reload"}, {}, K::Restart},
      {{"music"}, {}, K::MusicOff, [](const NameWords& n) { return n.is("off") || n.has("mute"); }},
      // The two answers to "Quit the game?": leave through the door, or turn back and stay.
      {{"quit", "leave"}, {}, K::Quit},
      {{"stay"}, {}, K::Stay},
      {{"apply", "work"}, {"use"}, K::Use},
      // Tools and icons before portraits: "beard trimmer" is a clipper, not a face.
      {{"scissor", "snip"}, {}, K::Scissors},
      {{"razor", "blade"}, {}, K::Razor},
      {{"clipper", "shaver", "trimmer", "machine"}, {}, K::Clipper},
      {{"spray", "foam", "bottle"}, {}, K::Spray},
      {{"dryer", "drier", "blower"}, {}, K::Dryer},
      {{"comb", "brush"}, {}, K::Comb},
      {{}, {}, K::Portrait, [](const NameWords& n) { return PortraitLook::describes_portrait(n); }},
      {{"panel", "background", "bg"}, {}, K::Panel},
      {{"coin", "money", "cash", "gold"}, {}, K::Coin},
      {{"star", "rating"}, {}, K::Star},
      {{"heart", "like", "love"}, {}, K::Heart},
      {{"lock"}, {}, K::Lock},
      {{"gear", "setting", "option", "cog"}, {}, K::Gear},
      {{"pause"}, {}, K::Pause},
      {{"play", "start", "resume"}, {}, K::Play},
      {{"music"}, {}, K::Music},
      {{"vibration", "vibrate", "haptic"}, {}, K::Vibration},
      {{"sound", "audio", "volume", "speaker"}, {}, K::Sound},
      {{"home", "menu", "house"}, {}, K::Home},
      {{"close", "cross", "cancel", "exit", "wrong"}, {}, K::Close},
      // A tick box before the tick itself: "checkbox unticked" is the empty box.
      {{"checkbox", "tickbox"},
       {},
       K::CheckBox,
       nullptr,
       [](const NameWords& n) {
         return n.has_any({"ticked", "checked"}) ? K::CheckBoxTicked : K::CheckBox;
       }},
      {{"check", "tick", "done", "ok", "correct"}, {}, K::Check},
      {{"arrow", "next", "back", "prev"}, {}, K::Arrow},
      {{"logo", "splash", "title"}, {}, K::Logo},
      {{"circle", "knob", "joystick", "round", "dot", "handle", "thumb"}, {}, K::Circle},
      {{"hand", "finger", "pointer", "tutorial"}, {}, K::Hand},
      {{"frame", "button", "bar", "fill", "white", "square", "rect", "box", "ui", "sprite", "image", "slider",
        "track"},
       {},
       K::Panel},
  };
  return rules;
}

// Words the rules above read besides their own: what picks among related kinds, and what paints an icon
// differently.
constexpr std::array<std::string_view, 10> kModifiers = {"off",  "mute", "down",  "right",  "up",
                                                         "left", "on",   "white", "ticked", "checked"};

// Words that only describe, in the names scenes give their pictures.
constexpr std::array<std::string_view, 52> kDescribing = {
    "icon",    "game",          "border",       "emoji",    "angry",          "crying",
    "sad",     "happy",         "smile",        "thinking", "approved",       "stamp",
    "counter", "completepanel", "consent",      "strip",    "exitpanel",      "card",
    "accept",  "keep",          "yes",          "withdraw", "rewarded",       "link",
    "loading", "more",          "all",          "note",     "objectivepanel", "pausepanel",
    "picture", "privacy",       "badge",        "main",     "shop",           "barber",
    "phone",   "row",           "settingpanel", "welcome",  "banner",         "break",
    "ad",      "mark",          "switch",       "pointing", "unticked",       "one",
    "two",     "three",         "task",         "zero"};

bool starts_with(std::string_view word, std::string_view prefix) {
  return !prefix.empty() && word.substr(0, prefix.size()) == prefix;
}

bool known(std::string_view word) {
  auto in = [&](const auto& list) {
    return std::any_of(list.begin(), list.end(), [&](std::string_view p) { return starts_with(word, p); });
  };
  for (const KindRule& r : kind_rules())
    if (in(r.prefixes) || in(r.whole)) return true;
  return in(kModifiers) || in(kDescribing) || PortraitLook::reads(word) || TargetRecipe::reads(word);
}

K kind_of(const NameWords& n) {
  if (n.empty()) return K::Placeholder;
  for (const KindRule& r : kind_rules()) {
    const bool said = (r.prefixes.empty() && r.whole.empty()) ||
                      std::any_of(r.prefixes.begin(), r.prefixes.end(), [&](auto w) { return n.has(w); }) ||
                      std::any_of(r.whole.begin(), r.whole.end(), [&](auto w) { return n.is(w); });
    if (!said || (r.also && !r.also(n))) continue;
    return r.refine ? r.refine(n) : r.kind;
  }
  return K::Placeholder;
}

bool is_icon(K kind) {
  return kind != K::Portrait && kind != K::Panel && kind != K::Placeholder && kind != K::Logo &&
         kind != K::Backdrop;
}

}  // namespace

PictureRecipe PictureRecipe::parse(std::string_view name) {
  const NameWords n(name);
  PictureRecipe r;
  r.name = std::string(name);
  r.kind = kind_of(n);
  r.white = is_icon(r.kind) && n.is("white");
  r.pointing_right = r.kind == K::Hand && n.is("right");
  if (r.kind == K::Portrait) r.look = PortraitLook::from_name(name);
  for (const std::string& w : n.words())
    if (!known(w)) r.unknown_words.push_back(w);
  return r;
}

const PictureRecipe& PictureRecipe::of(std::string_view name) {
  return read_once(name, &parse);
}

}  // namespace app::media
