/*
 * Moves the slider and its percentage label together, one frame per call, and tells the caller
 * when the run is full.
 */
#include "ads/CountdownBar.h"

#include <string>

#include "platform/ui/NumberText.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"

namespace countdown {

bool fill(engine::UiSlider* bar, engine::UiText* label, float loading_time, double delta) {
  if (!bar) return false;
  // With a loading time of 25 the bar gains 2.5 per second, so an empty one is full after 0.4
  // seconds.
  bar->set_value(bar->value() + static_cast<float>(delta) * 0.1f * loading_time);
  char percent[32];
  engine::whole_number_text(static_cast<double>(bar->value() * 100), percent);
  if (label) {
    label->text = "<size=150>";
    label->text += percent;
    label->text += "%</size>";
  }
  return bar->value() == 1.0f;
}

void reset(engine::UiSlider* bar, engine::UiText* label) {
  if (bar) bar->set_value(0);
  if (label) label->text = "0";
}

}  // namespace countdown
