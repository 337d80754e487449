/*
 * Gives each enabling of the object one run: late updates fill the bar, and the frame that
 * completes it offers the interstitial, resets the overlay and switches the object off.
 */
#include "ads/InterstitialMatching.h"

#include "ads/CountdownBar.h"
#include "ads/PlacementChecks.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"

void InterstitialMatching::describe(engine::ClassBuilder<InterstitialMatching>& c) {
  c.field("SliderBar", &InterstitialMatching::SliderBar)
      .field("loadingTxt", &InterstitialMatching::loadingTxt)
      .field("Loading_Time", &InterstitialMatching::Loading_Time)
      .state("mediation", &InterstitialMatching::mediation)
      .state("once", &InterstitialMatching::once);
}

void InterstitialMatching::on_enable() {
  // The countdown runs in real seconds, also when the game underneath was stopped.
  engine().time().set_time_scale(1);
  mediation = engine().find_single<MediationHandler>();
  if (!placement::reachable(engine())) {
    object().set_active(false);
    return;
  }
  once = false;
  // Without a handler the run still takes place, at the default speed, and ends with no ad.
  if (!mediation) Loading_Time = 25;
  if (!SliderBar)
    engine().log().error("InterstitialMatching.SliderBar: no slider; the overlay cannot count down");
}

void InterstitialMatching::on_late_update() {
  if (once) return;
  if (!countdown::fill(SliderBar.get(), loadingTxt.get(), Loading_Time, engine().time().delta())) return;
  // Set before the ad is offered, so this run cannot offer it twice.
  once = true;
  if (mediation && placement::reachable(engine()) && !placement::ad_free(engine()))
    mediation->showInterstitial();
  countdown::reset(SliderBar.get(), loadingTxt.get());
  // A speed set on the object holds for its first finished run; later runs use 25.
  Loading_Time = 25;
  object().set_active(false);
}
