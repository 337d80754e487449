#pragma once
// The medium rectangle at the bottom-left while its object is enabled (when
// IsShowMedium is set).
#include "ads/MediationHandler.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

class ShowMediumRectangle : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<ShowMediumRectangle>& c);

  engine::Ref<MediationHandler> mediation;
  /// Scene data: the rectangle is shown only when set.
  bool IsShowMedium = false;

  void on_create() override;
  void on_enable() override;
  void on_disable() override;
};
