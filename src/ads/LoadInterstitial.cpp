/*
 * Keeps a reference to the MediationHandler beside it, looked up once at creation.
 */
#include "ads/LoadInterstitial.h"

#include "platform/object/SceneObject.h"

void LoadInterstitial::describe(engine::ClassBuilder<LoadInterstitial>& c) {
  c.state("mediation", &LoadInterstitial::mediation);
}

void LoadInterstitial::on_create() {
  mediation = object().get_component<MediationHandler>();
}
