/*
 * Maps a horizontal pointer position to a value and keeps that value within the range. Drags,
 * range changes and the whole-number switch all go through set_value, which runs the wiring only
 * if the constrained result differs. The range must be put in order before any value is
 * constrained, since std::clamp needs min <= max.
 */
#include "platform/ui/UiSlider.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/log/Printable.h"
#include "platform/object/SceneObject.h"
#include "platform/object/World.h"
#include "platform/ui/UiSystem.h"

namespace engine {

float UiSlider::constrained(float value) const {
  if (std::isnan(value)) return min_value_;
  const float clamped = std::clamp(value, min_value_, max_value_);
  if (!whole_numbers_) return clamped;
  // Rounding may step outside a range with fractional ends; the nearest whole number inside wins.
  const float rounded = std::round(clamped);
  // In 1.2..5, 1.3 rounds to 1, below the range, and becomes 2. A range such as 1.2..1.4 holds no
  // whole number, so the clamped fraction stays.
  if (rounded < min_value_) return std::ceil(min_value_) <= max_value_ ? std::ceil(min_value_) : clamped;
  if (rounded > max_value_) return std::floor(max_value_) >= min_value_ ? std::floor(max_value_) : clamped;
  return rounded;
}

void UiSlider::set_value(float value) {
  const float next = constrained(value);
  if (next == value_) return;
  // Stored before the wiring runs, because handlers read value().
  value_ = next;
  invoke_all(on_value_changed);
}

void UiSlider::set_range(float min_value, float max_value) {
  min_value_ = min_value;
  max_value_ = max_value;
  normalise_range();
  set_value(value_);
}

void UiSlider::set_whole_numbers(bool whole_numbers) {
  whole_numbers_ = whole_numbers;
  set_value(value_);
}

void UiSlider::on_create() {
  normalise_range();
  value_ = constrained(value_);
}

void UiSlider::normalise_range() {
  if (min_value_ <= max_value_) return;  // also false when either end is NaN
  // Without a world the message is skipped, but the range is still corrected.
  if (World* e = object().world())
    e->log().error("UiSlider on '" + printable(object().path()) + "': " + std::to_string(min_value_) + ".." +
                   std::to_string(max_value_) + " is not a range; taking its ends in order");
  // Two NaN ends give 0..0; a single one collapses the range onto the other end.
  if (std::isnan(min_value_)) min_value_ = std::isnan(max_value_) ? 0 : max_value_;
  if (std::isnan(max_value_)) max_value_ = min_value_;
  if (min_value_ > max_value_) std::swap(min_value_, max_value_);
}

void UiSlider::drag_to(const Vec2& position) {
  const UiSystem::ScreenRect rect = world().ui().screen_rect(object());
  // A rectangle without width reads as the left end instead of dividing by zero.
  const float t = rect.size.x > 0 ? std::clamp((position.x - rect.min.x) / rect.size.x, 0.0f, 1.0f) : 0.0f;
  // A quarter of the way along 0..10 gives 2.5, or 3 with whole numbers.
  set_value(min_value_ + t * (max_value_ - min_value_));
}

}  // namespace engine
