/*
 * Runs the overlay's bar in late updates and ends it in RewardedVideoAdz::GameReward. The bar
 * moves only while chkreward, loaded by setvalue(), is 1 and once is false. Finishing sets once
 * and deactivates the object, while rewardshowstart() reaches the same call without the bar.
 */
#include "ads/RewardedLoadingAds.h"

#include <string>

#include "ads/CountdownBar.h"
#include "ads/PlacementChecks.h"
#include "ads/RewardedVideoAdz.h"
#include "platform/object/SceneObject.h"
#include "platform/state/PreferenceStore.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"

void RewardedLoadingAds::describe(engine::ClassBuilder<RewardedLoadingAds>& c) {
  c.field("SliderBar", &RewardedLoadingAds::SliderBar)
      .field("loadingTxt", &RewardedLoadingAds::loadingTxt)
      .field("Loading_Time", &RewardedLoadingAds::Loading_Time)
      .state("mediation", &RewardedLoadingAds::mediation)
      .state("once", &RewardedLoadingAds::once)
      .state("chkreward", &RewardedLoadingAds::chkreward)
      .operation("setvalue", &RewardedLoadingAds::setvalue)
      .operation("rewardshowstart", &RewardedLoadingAds::rewardshowstart);
}

void RewardedLoadingAds::on_enable() {
  engine().time().set_time_scale(1);
  mediation = engine().find_single<MediationHandler>();
}

void RewardedLoadingAds::setvalue(int value) {
  engine().prefs().set_int(PrefKeys::Reward, value);
  chkreward = engine().prefs().get_int(PrefKeys::Reward);
}

// A missing RewardedVideoAdz costs only the ad: both callers still go on to close the overlay.
void RewardedLoadingAds::game_reward() {
  if (RewardedVideoAdz* rewarded = RewardedVideoAdz::ins.get())
    rewarded->GameReward();
  else
    engine().log().error("RewardedLoadingAds: no RewardedVideoAdz in the scene; no rewarded ad");
}

void RewardedLoadingAds::on_late_update() {
  engine().log().info(std::to_string(chkreward));
  if (chkreward != 1 || once) return;
  if (!countdown::fill(SliderBar.get(), loadingTxt.get(), Loading_Time, engine().time().delta())) return;
  // Without a controller or a network the ad is skipped, but the overlay still closes below.
  if (mediation && placement::reachable(engine())) game_reward();
  once = true;
  object().set_active(false);
  countdown::reset(SliderBar.get(), loadingTxt.get());
  Loading_Time = 9;
}

void RewardedLoadingAds::rewardshowstart() {
  if (!placement::reachable(engine())) {
    object().set_active(false);
    return;
  }
  engine().log().info("ENTER??");
  once = false;
  // With no controller the object stays active and once stays false, so the countdown can still
  // run and close the overlay if chkreward is 1.
  if (!mediation) return;
  engine().log().info(std::to_string(chkreward));
  if (chkreward == 1) game_reward();
  once = true;
  object().set_active(false);
}
