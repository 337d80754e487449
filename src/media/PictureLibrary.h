#pragma once
// Every picture of the game painted by code, looked up by name: customer
// portraits with the look the name asks for, tool and interface icons, plain
// shapes for panels and knobs, the menus' title board, backdrop and switches,
// and for a name that matches nothing a placeholder card with the name written
// on it (never a blank square). An icon whose name has the word "white" is
// painted all in white, to sit on a coloured button.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "media/Font.h"
#include "media/Image.h"
#include "media/PortraitLook.h"

namespace app::media {

class PictureLibrary {
 public:
  /// What a picture is painted as.
  enum class Kind {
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
    Placeholder
  };

  /// `font` writes the names on placeholder cards and the logo; it must outlive the library.
  explicit PictureLibrary(const Font* font) : font_(font) {}

  /// What a picture name turns into.
  static Kind kind_for(std::string_view name);
  /// Kinds the UI draws as shapes of their own size rather than as a stretched picture: panels (rounded
  /// rectangles) and circles.
  static bool is_shape(Kind kind) { return kind == Kind::Panel || kind == Kind::Circle; }
  /// The picture of that name, painted on first use and kept.
  const Image& picture(const std::string& name);

  /// A customer's face with that look, `size` pixels square.
  static Image paint_portrait(const PortraitLook& look, int size = 256);
  /// A picture of a kind; `name` fills in a portrait's look or a placeholder card's text.
  Image paint(Kind kind, std::string_view name) const;

 private:
  const Font* font_;
  std::map<std::string, Image, std::less<>> cache_;
};

}  // namespace app::media
