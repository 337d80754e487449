#pragma once
// The interstitial placement with a short progress overlay: each time its
// object is enabled the bar fills, then the interstitial is offered and the
// object switches itself off.
#include "ads/MediationHandler.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

namespace engine {
class UiSlider;
class UiText;
}  // namespace engine

class InterstitialMatching : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<InterstitialMatching>& c);

  /// Progress bar, expected to run from 0 to 1.
  engine::Ref<engine::UiSlider> SliderBar;
  /// Percentage label.
  engine::Ref<engine::UiText> loadingTxt;
  /// Speed factor: the bar fills by 0.1 x Loading_Time per second.
  float Loading_Time = 25;
  engine::Ref<MediationHandler> mediation;
  /// True once this run of the overlay has finished.
  bool once = false;

  void on_enable() override;
  void on_late_update() override;
};
