#pragma once
// What a picture name asks to be painted as, read once from its words: the
// kind of picture, whether an icon is all in white (the word "white", to sit on
// a coloured button), whether a hand points right, and a portrait's look. The
// words are read here and nowhere else; painting takes the recipe. Every word
// of a name must be one some picture reads or one that only describes ("icon",
// "button", "emoji"), so that a misspelt word is named rather than painted as
// something else.
#include <string>
#include <string_view>
#include <vector>

#include "media/PortraitLook.h"

namespace app::media {

/// What a picture is painted as.
enum class PictureKind {
  Portrait,
  Scissors,
  Razor,
  Clipper,
  Spray,
  Dryer,
  Comb,
  Coin,
  Star,
  Heart,
  Lock,
  Gear,
  Pause,
  Play,
  Sound,
  Music,
  Home,
  Close,
  Check,
  CheckBox,
  CheckBoxTicked,
  ToggleOn,
  ToggleOff,
  Vibration,
  Backdrop,
  Arrow,
  Hand,
  Logo,
  Circle,
  Panel,
  // Control icons (ControlIcons).
  Fist,
  Use,
  Grab,
  Throw,
  ChairUp,
  ChairDown,
  TurnLeft,
  TurnRight,
  Restart,
  MusicOff,
  Crosshair,
  Quit,
  Stay,
  Placeholder,
  Count  // not a kind: how many there are
};

struct PictureRecipe {
  PictureKind kind = PictureKind::Placeholder;
  /// An icon painted all in white.
  bool white = false;
  /// A hand that points right rather than up.
  bool pointing_right = false;
  /// A portrait's look.
  PortraitLook look;
  /// The name itself: a placeholder card writes it and takes its tint from it.
  std::string name;
  /// The words of the name that no picture reads and that do not only describe, in order.
  std::vector<std::string> unknown_words;

  /// Reads a picture name.
  static PictureRecipe parse(std::string_view name);
  /// The recipe of a name, read on first ask and kept for the life of the process.
  static const PictureRecipe& of(std::string_view name);
};

}  // namespace app::media
