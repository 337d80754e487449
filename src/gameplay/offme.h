#pragma once
// Switches its own object off, or destroys it, a set time after it is enabled.
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

class offme : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<offme>& c);

  /// Seconds of game time from enabling to the check.
  float time = 0;
  /// At the check, deactivate the own object.
  bool off = false;
  /// At the check, destroy the own object.
  bool destory = false;

  void on_enable() override;
  void on_disable() override;

 private:
  void check();
};
