/*
 * Ties the medium rectangle to the object's enabled state, through the controller looked up at
 * creation.
 */
#include "ads/ShowMediumRectangle.h"

#include "ads/PlacementChecks.h"

void ShowMediumRectangle::describe(engine::ClassBuilder<ShowMediumRectangle>& c) {
  c.field("IsShowMedium", &ShowMediumRectangle::IsShowMedium)
      .state("mediation", &ShowMediumRectangle::mediation);
}

void ShowMediumRectangle::on_create() {
  mediation = engine().find_single<MediationHandler>();
}

void ShowMediumRectangle::on_enable() {
  if (mediation && placement::reachable(engine()) && !placement::ad_free(engine()) && IsShowMedium)
    mediation->ShowRectBanner(engine::AdViewPosition::BottomLeft);
}

// Tests none of the show conditions, so the rectangle is hidden even if the network dropped
// meanwhile.
void ShowMediumRectangle::on_disable() {
  if (mediation) mediation->HideRectBanner();
}
