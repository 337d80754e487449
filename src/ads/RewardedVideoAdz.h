#pragma once
// Asks the controller for a rewarded ad whose reward is GiveGameReward.
#include "ads/MediationHandler.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

class RewardedVideoAdz : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<RewardedVideoAdz>& c);

  /// Set when the behaviour is created; RewardedLoadingAds reaches it through this.
  static engine::Ref<RewardedVideoAdz> ins;
  engine::Ref<MediationHandler> mediation;

  void on_create() override;
  void GameReward();
  /// The reward: a warning line, nothing else.
  void GiveGameReward();
};
