/*
 * Gives test scripts something to trigger and observe through named operations and state. describe
 * publishes the names, and on_update refreshes the readings of key, clock and view on each frame.
 * Paint goes through a delayed invoke and ends in paint_now, while the other operations act at
 * once. References left unset are skipped, so a Counter works with only some of them wired.
 */
#include "Counter.h"

#include <chrono>

#include "platform/animation/AnimationController.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/services/AppServices.h"
#include "platform/state/PreferenceStore.h"
#include "platform/ui/UiText.h"

void Counter::describe(engine::ClassBuilder<Counter>& c) {
  c.field("count", &Counter::count)
      .field("label", &Counter::label)
      .field("paint", &Counter::paint)
      .field("target", &Counter::target)
      .field("items", &Counter::items)
      .state("mode", &Counter::mode)
      .state("keys", &Counter::keys)
      .state("paused", &Counter::paused)
      .state("clock_seconds", &Counter::clock_seconds)
      .state("looking_at", &Counter::looking_at)
      .operation("Add", &Counter::Add)
      .operation("Paint", &Counter::Paint)
      .operation("paint_now", &Counter::paint_now)
      .operation("Finish", &Counter::Finish)
      .operation("Glow", &Counter::Glow)
      .operation("Share", &Counter::Share)
      .operation("Buzz", &Counter::Buzz);
}

BARBER_REGISTER(Counter);

void Counter::on_update() {
  if (engine().input().key_down(engine::Key::Q)) ++keys;
  const auto since_epoch = engine().clock().now().time_since_epoch();
  // The remainder keeps at most six digits, which fit the 32-bit field: 1700000123 seconds become
  // 123, and after 999999 the value starts again at 0.
  clock_seconds = static_cast<std::int32_t>(
      std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count() % 1000000);
  // Cleared first, so that no camera or no hit within reach leaves an empty name instead of the
  // last one.
  looking_at.clear();
  if (const engine::Camera* camera = engine().main_camera()) {
    const engine::Transform& t = camera->transform();
    if (auto hit = engine().physics().raycast(t.position(), t.forward(), 20))
      looking_at = hit->object().name();
  }
}

void Counter::on_app_pause(bool is_paused) {
  paused = is_paused;
  engine().log().info(is_paused ? "Counter paused" : "Counter resumed");
}

void Counter::Add(int n) {
  count += n;
  mode = CounterMode::counting;
  if (label) label->text = std::to_string(count);
  engine().prefs().set_int("Counted", count);
  engine().log().info("Counter added " + std::to_string(n));
}

void Counter::Paint() {
  // The call is made by name, so the string has to match the operation registered in describe.
  invoke("paint_now", 1.0);
}

void Counter::paint_now() {
  if (paint) paint->set_colour({1, 0, 0, 1});
}

void Counter::Finish() {
  mode = CounterMode::done;
}

void Counter::Glow() {
  if (!target) return;
  if (auto* anim = target->get_component<engine::AnimationController>()) {
    anim->set_bool("lit", true);
    anim->play("glow");
  }
}

void Counter::Share() {
  if (engine().app().internet_reachable()) engine().app().open_url("https://testbed.example/share");
}

void Counter::Buzz() {
  engine().app().vibrate();
}
