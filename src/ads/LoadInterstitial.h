#pragma once
// Takes the controller from its own object and shows nothing.
#include "ads/MediationHandler.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

class LoadInterstitial : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<LoadInterstitial>& c);

  engine::Ref<MediationHandler> mediation;

  void on_create() override;
};
