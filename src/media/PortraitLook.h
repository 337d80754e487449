#pragma once
// The look of a customer portrait read from a picture's name: the words in it
// ("blond", "long", "beard", "glasses", "mask", "female", ...) say what is
// asked for, and the name's hash fills in what it leaves open, so every name
// has one fixed face.
#include <cstdint>
#include <string_view>

#include "media/Image.h"

namespace app::media {

class NameWords;

struct PortraitLook {
  enum class Hair { Short, Long, Bald, Mohawk, Curly, Buzz, Spiky, Bun };
  enum class Beard { None, Full, Moustache, Goatee };
  enum class Mask { None, Cat, Dog, Panda, Bear, Fox, Pig, Rabbit, Frog };

  /// Hair style and colour, and the colours of skin, shirt and card.
  Hair hair = Hair::Short;
  Rgba hair_colour{70, 45, 30, 255};
  Rgba skin{236, 192, 160, 255};
  Rgba shirt{60, 110, 190, 255};
  Rgba background{200, 225, 240, 255};
  /// Facial hair (in the hair colour), glasses (dark lenses for sunglasses) and an animal mask over the face.
  Beard beard = Beard::None;
  bool glasses = false;
  bool sunglasses = false;
  Mask mask = Mask::None;
  /// Longer hair by default, lashes and lipstick.
  bool female = false;

  /// Whether a picture name's words ask for a portrait at all (a customer or any look word).
  static bool describes_portrait(const NameWords& words);
  /// Whether a word of a picture name is one a look reads (as a prefix: "blonde" is read as "blond").
  static bool reads(std::string_view word);
  /// The look a picture's name asks for, the rest chosen by the name's hash.
  static PortraitLook from_name(std::string_view name);
};

}  // namespace app::media
