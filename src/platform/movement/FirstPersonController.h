#pragma once
// First-person movement of the player rig: walking with the arrow keys (the
// front ends give W/A/S/D as the arrows), the on-screen stick and a held move input, and looking with
// the pointer while the cursor is locked or while a drag on the empty screen
// is held (by the pointer or by any one finger, while others hold the stick).
// The rig turns about its up axis; its camera child only pitches.
//
// Walking speeds up and slows down at `acceleration`, as a person does, and
// the rig's own solid collider (its body) slides along solid colliders instead
// of passing through them; a body that already stands inside something (put
// there by the game) can always walk out of it. Placing the rig directly
// (set_position, the game's poses) is never blocked. Put by the game at its
// `level_pose` (where the player stands after a job), the camera comes back
// to the pitch the scene gives it: the pitch left from working looks at the
// floor from there.
#include <vector>

#include "platform/base/Math.h"
#include "platform/input/Input.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"
#include "platform/ui/Joystick.h"

namespace engine {

class Collider;

class FirstPersonController : public Component {
 public:
  static void describe(ClassBuilder<FirstPersonController>& c) {
    c.field("move_speed", &FirstPersonController::move_speed)
        .about("walking speed at full input", "", "scene units per second")
        .field("acceleration", &FirstPersonController::acceleration)
        .about("how fast walking speeds up and slows down; 0 or less: at once", "",
               "scene units per second squared")
        .field("look_speed", &FirstPersonController::look_speed)
        .about("turn per pixel of pointer motion", "", "degrees per pixel")
        .field("camera", &FirstPersonController::camera)
        .field("joystick", &FirstPersonController::joystick)
        .field("min_pitch", &FirstPersonController::min_pitch)
        .about("furthest the view looks up (positive pitch looks down)", "max_pitch or less", "degrees")
        .field("max_pitch", &FirstPersonController::max_pitch)
        .about("furthest the view looks down", "min_pitch or more", "degrees")
        .field("level_pose", &FirstPersonController::level_pose)
        .state("pitch", &FirstPersonController::pitch_)
        .state("move_input", &FirstPersonController::move_input_)
        .state("velocity", &FirstPersonController::velocity_);
  }

  /// Scene units per second at full input.
  float move_speed = 2;
  /// Units per second squared by which walking speeds up and slows down; 0 (or less) walks at full speed
  /// at once and stops at once.
  float acceleration = 0;
  /// Degrees of turn per pixel of pointer motion.
  float look_speed = 0.15f;
  /// The child that pitches; without one, looking only turns the rig.
  Ref<SceneObject> camera;
  /// The on-screen stick; its value walks the rig like the keys do.
  Ref<Joystick> joystick;
  /// Pitch limits in degrees; positive pitch looks down.
  float min_pitch = -80;
  float max_pitch = 80;
  /// Where a rig put there by the game (not walked there) looks level again, at the scene's camera pitch.
  Ref<SceneObject> level_pose;

  /// Held walking input (x strafe right, y forward, each -1..1), added to the keys until changed.
  void set_move_input(const Vec2& input);
  /// The held move input, as clamped.
  const Vec2& move_input() const { return move_input_; }
  /// Turns the rig by `yaw_degrees` (positive turns right) and pitches the camera, within the limits.
  void look(float yaw_degrees, float pitch_degrees);
  /// Faces the world heading `yaw_degrees` (0 looks along +Z) with the camera at `pitch_degrees`, within the
  /// limits.
  void set_view(float yaw_degrees, float pitch_degrees);
  /// Walks along the ground for `seconds` at move_speed, at once and without speeding up, for scripts:
  /// x strafes right, y goes forward; longer than 1 counts as 1. Solid colliders stop it as they stop a walk.
  void walk(const Vec2& direction, float seconds);
  /// The walking velocity in world units per second (horizontal).
  const Vec3& velocity() const { return velocity_; }
  /// The rig's own solid collider, which walls and furniture stop; nullptr when it has none.
  const Collider* body() const;
  /// Puts the rig at `floor_point` and tells whether its body touches nothing solid there but what is in
  /// `already_inside` (what it stood in before); the rig stays there.
  bool fits_at(const Vec3& floor_point, const std::vector<const Collider*>& already_inside);
  /// The camera's pitch in degrees.
  float pitch() const { return pitch_; }

  void on_create() override;
  void on_update() override;
  /// After every behaviour's update, so that a pose the game gave the rig this frame counts this frame.
  void on_late_update() override;

 private:
  Vec2 key_input() const;
  Vec2 pointer_look_delta();
  /// Turns and pitches by this frame's pointer look.
  void look_around();
  void apply_pitch();
  /// What follows when the game's updates, not a walk, moved the rig in this frame.
  void placed_by_the_game();
  /// The ground direction (x right, y forward, length at most 1) turned into world axes of the rig.
  Vec3 world_direction(const Vec2& direction) const;
  /// Moves the rig by `delta` as far as solid colliders let it, sliding along them; returns the move made.
  Vec3 move_and_slide(const Vec3& delta);

  Vec2 move_input_{0, 0};
  Vec3 velocity_{0, 0, 0};
  Vec3 walked_to_{0, 0, 0};  // where the last walk left the rig
  float pitch_ = 0;
  float scene_pitch_ = 0;  // the camera's pitch as the scene gives it
  bool dragging_ = false;
  int drag_key_ = Input::kPointerKey;  // the pointer or finger whose drag looks
  Vec2 drag_last_{0, 0};
};

}  // namespace engine
