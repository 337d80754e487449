/*
 * Shows both banners through the shared MediationHandler.
 */
#include "ads/BannerAdz.h"

#include "ads/PlacementChecks.h"

void BannerAdz::describe(engine::ClassBuilder<BannerAdz>& c) {
  c.state("mediation", &BannerAdz::mediation);
}

void BannerAdz::on_create() {
  engine().keep_across_loads(object());
  mediation = engine().find_single<MediationHandler>();
}

void BannerAdz::on_enable() {
  if (!mediation || !placement::reachable(engine()) || placement::ad_free(engine())) return;
  mediation->ShowBanner();
  mediation->ShowBanner1();
}

// Hiding skips the checks made on enabling, so banners come down even after ads were removed or
// the network was lost.
void BannerAdz::on_disable() {
  if (mediation) mediation->HideBanner();
}
