#pragma once
// A line or block of text on the UI, with size markup ("<size=35>10%</size>")
// that game code writes straight into `text`.
#include <cstdint>
#include <string>

#include "platform/ui/RichText.h"
#include "platform/ui/UiElement.h"

namespace engine {

class UiText : public UiElement {
 public:
  /// Horizontal placement of the lines within the rectangle.
  BARBER_MEMBER_ENUM_NAMED(Alignment, (Left, "left"), (Centre, "centre"), (Right, "right"));

  /// The fields every text class describes, ahead of its own.
  template <class T>
  static void describe_text(ClassBuilder<T>& c) {
    describe_base(c);
    c.field("text", &UiText::text)
        .field("font_size", &UiText::font_size)
        .field("alignment", &UiText::alignment);
  }
  static void describe(ClassBuilder<UiText>& c) { describe_text(c); }

  /// What is shown, markup included.
  std::string text;
  /// Size of text outside any size tag, in reference units.
  std::int32_t font_size = 32;
  Alignment alignment = Alignment::Left;

  /// The text split into sized runs, for drawing and for reading what a player sees.
  RichText rich_text() const { return RichText::parse(text, font_size); }
};

}  // namespace engine
