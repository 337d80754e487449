#pragma once
// The progress overlay of the interstitial and rewarded placements: a slider
// that fills by 0.1 x loading time per second and a percentage label.
namespace engine {
class UiSlider;
class UiText;
}  // namespace engine

namespace countdown {

/// Fills the bar by one frame of `delta` scaled seconds and writes "<size=150>N%</size>" into the
/// label; true when the bar now holds exactly 1. A missing bar never fills.
bool fill(engine::UiSlider* bar, engine::UiText* label, float loading_time, double delta);
/// A finished run: the bar back at 0, the label "0".
void reset(engine::UiSlider* bar, engine::UiText* label);

}  // namespace countdown
