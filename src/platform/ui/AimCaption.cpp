/*
 * Each late update sets the text to a temporary hint or to the caption found by a camera ray. A
 * new scene tap is judged for reach once, then followed until release or drag. A release starts
 * the hint, which replaces the caption until its game time ends.
 */
#include "platform/ui/AimCaption.h"

#include "platform/input/Input.h"
#include "platform/object/SceneObject.h"
#include "platform/object/World.h"
#include "platform/physics/Physics.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Captions.h"

namespace engine {

void AimCaption::on_late_update() {
  const SceneObject* cam = camera.get();
  const Captions* captions = world().find_single<Captions>();
  const World::SceneTap& tap = world().last_scene_tap();
  if (tap.number != taps_seen_) {
    taps_seen_ = tap.number;
    // Each new tap overwrites this, so one within reach drops an earlier press still being
    // followed.
    pressed_beyond_reach_ =
        !tap.heard && tap.distance > distance && captions && tap.object && captions->of(*tap.object);
    pressed_at_ = world().input().pointer();
  }
  follow_press_beyond_reach();
  if (!too_far.empty() && world().time().time() < too_far_until_) {
    text = too_far;
    return;
  }
  const std::string* caption = nullptr;
  if (cam && cam->active_in_hierarchy() && captions) {
    const Transform& view = cam->transform();
    if (const auto hit = world().physics().raycast(view.position(), view.forward(), distance))
      caption = captions->of(hit->object());
  }
  text = caption ? *caption : std::string();
}

void AimCaption::follow_press_beyond_reach() {
  // Farther than this from where it went down, a press is a drag that looks around, not a tap.
  constexpr float kTapSlop = 24;
  if (!pressed_beyond_reach_) return;
  const Input& input = world().input();
  // Tested before the release, so letting go 25 away is a drag, while an offset of (20, 10), about
  // 22.4, still counts as a tap.
  if (glm::length(input.pointer() - pressed_at_) > kTapSlop) {
    pressed_beyond_reach_ = false;
  } else if (input.pointer_went_up() || !input.pointer_held()) {
    pressed_beyond_reach_ = false;
    too_far_until_ = world().time().time() + too_far_seconds;
  }
}

}  // namespace engine
