#pragma once
// A picture on the UI, optionally drawn only in part: a filled image shows the
// fraction `fill_amount` of itself from `fill_origin`, which is how loading
// and progress bars are drawn.
#include <cstdint>

#include "platform/ui/Picture.h"
#include "platform/ui/UiElement.h"

namespace engine {

class UiImage : public UiElement {
 public:
  /// The edge the fill grows from.
  BARBER_MEMBER_ENUM_NAMED(FillOrigin, (Left, "left"), (Right, "right"), (Bottom, "bottom"), (Top, "top"));

  static void describe(ClassBuilder<UiImage>& c) {
    describe_base(c);
    c.field("picture", &UiImage::picture)
        .field("filled", &UiImage::filled)
        .field("fill_amount", &UiImage::fill_amount_)
        .field("fill_origin", &UiImage::fill_origin);
  }

  Picture picture;
  /// Drawn in part, by fill_amount; otherwise whole.
  bool filled = false;
  FillOrigin fill_origin = FillOrigin::Left;

  float fill_amount() const { return fill_amount_; }
  /// Clamped to 0..1 (NaN reads as 0), so repeated small steps end exactly at full.
  void set_fill_amount(float amount);

  /// Scene data may hold any number; it is clamped once loaded.
  void on_create() override;

 private:
  float fill_amount_ = 1;
};

}  // namespace engine
