#pragma once
// Both banners while its object is enabled; the object survives scene loads.
#include "ads/MediationHandler.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

class BannerAdz : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<BannerAdz>& c);

  engine::Ref<MediationHandler> mediation;

  void on_create() override;
  void on_enable() override;
  void on_disable() override;
};
