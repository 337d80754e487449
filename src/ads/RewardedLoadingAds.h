#pragma once
// The rewarded placement's progress overlay: once the stored reward switch is
// 1, the bar fills and ends in a rewarded ad; rewardshowstart() asks for the ad
// at once.
#include <cstdint>

#include "ads/MediationHandler.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

namespace engine {
class UiSlider;
class UiText;
}  // namespace engine

class RewardedLoadingAds : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<RewardedLoadingAds>& c);

  engine::Ref<engine::UiSlider> SliderBar;
  engine::Ref<engine::UiText> loadingTxt;
  /// Speed factor: the bar fills by 0.1 x Loading_Time per second.
  float Loading_Time = 9;
  engine::Ref<MediationHandler> mediation;
  bool once = false;
  /// The copy of the stored reward switch "Reward".
  std::int32_t chkreward = 0;

  void on_enable() override;
  void on_late_update() override;
  /// Stores "Reward" = value and reads it back.
  void setvalue(int value);
  /// Starts the rewarded ad at once, without the countdown.
  void rewardshowstart();

 private:
  void game_reward();
};
