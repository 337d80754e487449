#pragma once
// A horizontal slider (volume, sensitivity): a value between min_value and
// max_value that the player drags, left for min, right for max. The value stays
// in range whatever sets it, and the wiring hears only real changes.
#include <vector>

#include "platform/object/Wiring.h"
#include "platform/ui/UiElement.h"

namespace engine {

class UiSlider : public UiElement {
 public:
  static void describe(ClassBuilder<UiSlider>& c) {
    describe_base(c);
    c.field("min_value", &UiSlider::min_value_)
        .field("max_value", &UiSlider::max_value_)
        .field("value", &UiSlider::value_)
        .field("whole_numbers", &UiSlider::whole_numbers_)
        .field("on_value_changed", &UiSlider::on_value_changed);
  }

  /// Run, in order, after each change of the value; the handler reads value().
  std::vector<Wiring> on_value_changed;

  // The range and value as they stand, always with min_value <= value <= max_value.
  float min_value() const { return min_value_; }
  float max_value() const { return max_value_; }
  float value() const { return value_; }
  bool whole_numbers() const { return whole_numbers_; }

  /// Clamps to the range (rounded with whole_numbers; NaN reads as min_value) and runs the wiring on a
  /// change.
  void set_value(float value);
  /// The value is brought into the new range; a reversed range is logged and taken in order, a NaN end
  /// takes the other end.
  void set_range(float min_value, float max_value);
  /// Switching whole numbers on rounds the current value, which counts as a change.
  void set_whole_numbers(bool whole_numbers);

  /// Scene data may give a value outside its range; it is brought in, without running the wiring.
  void on_create() override;

  // Pointer events from the UiSystem, as described on UiElement.
  bool is_control() const override { return true; }
  void pointer_down(const Vec2& position) override { drag_to(position); }
  void pointer_drag(const Vec2& position) override { drag_to(position); }

 private:
  float constrained(float value) const;
  void normalise_range();
  void drag_to(const Vec2& position);

  float min_value_ = 0;
  float max_value_ = 1;
  float value_ = 0;
  bool whole_numbers_ = false;
};

}  // namespace engine
