/*
 * Turns key presses into animation triggers on the controller of the same object. Construction
 * hashes the trigger names, the first frame looks up the controller, and each update scans a key
 * table that pairs keys with those hashes. The scan stops at the first key that went down, so
 * table order decides between simultaneous presses.
 */
#include "gameplay/handanimations.h"

#include <array>
#include <utility>

#include "platform/animation/AnimationController.h"
#include "platform/animation/StringHash.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

using engine::Key;

void handanimations::describe(engine::ClassBuilder<handanimations>& c) {
  c.state("anim", &handanimations::anim)
      .state("Idle", &handanimations::Idle)
      .state("Point", &handanimations::Point)
      .state("GrabLarge", &handanimations::GrabLarge)
      .state("GrabSmall", &handanimations::GrabSmall)
      .state("GrabStickUp", &handanimations::GrabStickUp)
      .state("GrabStickFront", &handanimations::GrabStickFront)
      .state("ThumbUp", &handanimations::ThumbUp)
      .state("Fist", &handanimations::Fist)
      .state("Gun", &handanimations::Gun)
      .state("GunShoot", &handanimations::GunShoot)
      .state("PushButton", &handanimations::PushButton)
      .state("Spread", &handanimations::Spread)
      .state("MiddleFinger", &handanimations::MiddleFinger)
      .state("Peace", &handanimations::Peace)
      .state("OK", &handanimations::OK)
      .state("Phone", &handanimations::Phone)
      .state("Rock", &handanimations::Rock)
      .state("Natural", &handanimations::Natural)
      .state("Number3", &handanimations::Number3)
      .state("Number4", &handanimations::Number4);
}

// Each string must match a trigger parameter of the controller exactly; a misspelt one still
// compiles but hashes to a number that names no intended pose.
handanimations::handanimations()
    : Idle(engine::string_hash("Idle")),
      Point(engine::string_hash("Point")),
      GrabLarge(engine::string_hash("GrabLarge")),
      GrabSmall(engine::string_hash("GrabSmall")),
      GrabStickUp(engine::string_hash("GrabStickUp")),
      GrabStickFront(engine::string_hash("GrabStickFront")),
      ThumbUp(engine::string_hash("ThumbUp")),
      Fist(engine::string_hash("Fist")),
      Gun(engine::string_hash("Gun")),
      GunShoot(engine::string_hash("GunShoot")),
      PushButton(engine::string_hash("PushButton")),
      Spread(engine::string_hash("Spread")),
      MiddleFinger(engine::string_hash("MiddleFinger")),
      Peace(engine::string_hash("Peace")),
      OK(engine::string_hash("OK")),
      Phone(engine::string_hash("Phone")),
      Rock(engine::string_hash("Rock")),
      Natural(engine::string_hash("Natural")),
      Number3(engine::string_hash("Number3")),
      Number4(engine::string_hash("Number4")) {}

void handanimations::on_first_frame() {
  // May stay null when the object has no controller, which is why the update tests it before use.
  anim = object().get_component<engine::AnimationController>();
}

void handanimations::on_update() {
  // Built afresh on each update from the current fields, so a changed hash counts from the next
  // scan. Keep the size equal to the entries: with 21 the spare pair would be zero-filled and
  // scanned like the others, while too small a size does not compile.
  const std::array<std::pair<Key, std::int32_t>, 20> table = {{
      {Key::Q, Idle},         {Key::W, Point},          {Key::E, GrabLarge},  {Key::R, GrabSmall},
      {Key::T, GrabStickUp},  {Key::Y, GrabStickFront}, {Key::U, ThumbUp},    {Key::I, Fist},
      {Key::O, Gun},          {Key::P, GunShoot},       {Key::A, PushButton}, {Key::S, Spread},
      {Key::D, MiddleFinger}, {Key::F, Peace},          {Key::G, OK},         {Key::H, Phone},
      {Key::J, Rock},         {Key::K, Natural},        {Key::L, Number3},    {Key::Z, Number4},
  }};
  const engine::Input& input = engine().input();
  for (const auto& [key, trigger] : table) {
    if (!input.key_down(key)) continue;
    if (anim) anim->set_trigger(trigger);
    // Reached even without a controller. If W and Z go down together, W at index 1 fires Point and
    // Z at index 19 is not looked at.
    return;  // at most one pose per frame
  }
}
