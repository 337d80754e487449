/*
 * Splits an interstitial into arming, when the object is enabled, and showing, when
 * ShowInterStitial() is called; the network is tested at both steps.
 */
#include "ads/Show_Admob_InterstitialAd.h"

#include "ads/PlacementChecks.h"

void Show_Admob_InterstitialAd::describe(engine::ClassBuilder<Show_Admob_InterstitialAd>& c) {
  c.state("mediation", &Show_Admob_InterstitialAd::mediation)
      .state("Go", &Show_Admob_InterstitialAd::Go)
      .operation("ShowInterStitial", &Show_Admob_InterstitialAd::ShowInterStitial);
}

void Show_Admob_InterstitialAd::on_create() {
  mediation = engine().find_single<MediationHandler>();
}

// If the first enable happens offline, Go stays false until a later enable passes the tests.
void Show_Admob_InterstitialAd::on_enable() {
  if (mediation && placement::reachable(engine()) && !placement::ad_free(engine())) Go = true;
}

void Show_Admob_InterstitialAd::ShowInterStitial() {
  // The ad-free flag is not tested again here: the controller's own gate does.
  if (mediation && placement::reachable(engine()) && Go) mediation->showInterstitial();
}
