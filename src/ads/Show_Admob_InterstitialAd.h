#pragma once
// An interstitial placement for a control: armed when its object is enabled
// (ads allowed and the network reachable), it shows the interstitial when
// ShowInterStitial() is called.
#include "ads/MediationHandler.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

class Show_Admob_InterstitialAd : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<Show_Admob_InterstitialAd>& c);

  engine::Ref<MediationHandler> mediation;
  /// Armed; never cleared.
  bool Go = false;

  void on_create() override;
  void on_enable() override;
  void ShowInterStitial();
};
