#pragma once
// Every picture of the game painted by code, looked up by name: customer
// portraits with the look the name asks for, tool and interface icons, plain
// shapes for panels and knobs, the menus' title board, backdrop and switches,
// and for a name that matches nothing a placeholder card with the name written
// on it (never a blank square). A name is read once into its recipe
// (PictureRecipe); each kind has one painter.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "media/Font.h"
#include "media/Image.h"
#include "media/PictureRecipe.h"
#include "media/PortraitLook.h"

namespace app::media {

class PictureLibrary {
 public:
  /// What a picture is painted as.
  using Kind = PictureKind;

  /// `font` writes the names on placeholder cards and the logo; it must outlive the library.
  explicit PictureLibrary(const Font* font) : font_(font) {}

  /// What a picture name turns into (its recipe's kind).
  static Kind kind_for(std::string_view name);
  /// Kinds the UI draws as shapes of their own size rather than as a stretched picture: panels (rounded
  /// rectangles) and circles.
  static bool is_shape(Kind kind) { return kind == Kind::Panel || kind == Kind::Circle; }
  /// The picture of that name, painted on first use and kept.
  const Image& picture(const std::string& name);

  /// A customer's face with that look, `size` pixels square.
  static Image paint_portrait(const PortraitLook& look, int size = 256);
  /// The picture a recipe asks for.
  Image paint(const PictureRecipe& recipe) const;

 private:
  const Font* font_;
  std::map<std::string, Image, std::less<>> cache_;
};

}  // namespace app::media
