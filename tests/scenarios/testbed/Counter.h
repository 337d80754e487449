#pragma once
// A behaviour of the scenario testbed: counts, paints, reads keys, the clock
// and app pauses, so that every script command has something to act on.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"
#include "platform/object/Material.h"
#include "platform/object/SceneObject.h"

namespace engine {
class UiText;
}

BARBER_ENUM(CounterMode, idle, counting, done);

class Counter : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<Counter>& c);

  std::int32_t count = 0;
  engine::Ref<engine::UiText> label;
  engine::Ref<engine::Material> paint;
  engine::Ref<engine::SceneObject> target;
  std::vector<engine::Ref<engine::SceneObject>> items;
  CounterMode mode = CounterMode::idle;
  std::int32_t keys = 0;
  bool paused = false;
  std::int32_t clock_seconds = 0;
  /// The name of what the main camera looks at (within 20 units), or empty.
  std::string looking_at;

  void on_update() override;
  void on_app_pause(bool paused) override;
  /// Adds n, shows it, stores it under "Counted".
  void Add(int n);
  /// Paints the material red, after a second of game time.
  void Paint();
  void Finish();
  /// Lights the target: its bool "lit" and the state "glow".
  void Glow();
  /// Opens the testbed's web address when the device is online.
  void Share();
  /// Vibrates once.
  void Buzz();

 private:
  void paint_now();
};
