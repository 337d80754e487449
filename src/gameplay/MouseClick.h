#pragma once
// Lets the player finish the mission by tapping the object named "Finish".
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

class ShaveSystem;

class MouseClick : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<MouseClick>& c);

  engine::Ref<ShaveSystem> shaveSystem;

  void on_enable() override;
  void on_tap() override;
};
