#include "ads/RewardedVideoAdz.h"

#include "ads/PlacementChecks.h"

engine::Ref<RewardedVideoAdz> RewardedVideoAdz::ins;

void RewardedVideoAdz::describe(engine::ClassBuilder<RewardedVideoAdz>& c) {
  c.state("mediation", &RewardedVideoAdz::mediation)
      .operation("GameReward", &RewardedVideoAdz::GameReward)
      .operation("GiveGameReward", &RewardedVideoAdz::GiveGameReward);
}

void RewardedVideoAdz::on_create() {
  ins = this;
  mediation = engine().find_single<MediationHandler>();
}

void RewardedVideoAdz::GameReward() {
  if (!mediation || !placement::reachable(engine())) return;
  // The reward may come after this scene is gone; then there is no one to give it to.
  const engine::Ref<RewardedVideoAdz> self(this);
  mediation->ShowRewardedVideo([self] {
    if (self) self->GiveGameReward();
  });
}

void RewardedVideoAdz::GiveGameReward() {
  engine().log().warning("Reward Game");
}
