#include "platform/movement/FirstPersonController.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/object/SceneObject.h"
#include "platform/object/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/time/GameTime.h"

namespace engine {

namespace {
Vec2 clamp_axes(const Vec2& v) {
  return glm::clamp(v, Vec2(-1), Vec2(1));
}
}  // namespace

void FirstPersonController::on_create() {
  // Start from the pitch the scene gives the camera, read as -180..180.
  if (const SceneObject* cam = camera.get()) {
    const float x = cam->transform().local_euler_angles().x;
    pitch_ = x > 180 ? x - 360 : x;
  }
  apply_pitch();
  scene_pitch_ = pitch_;
  walked_to_ = transform().position();
}

void FirstPersonController::set_move_input(const Vec2& input) {
  move_input_ = std::isfinite(input.x) && std::isfinite(input.y) ? clamp_axes(input) : Vec2(0);
}

void FirstPersonController::on_update() {
  const Vec2 stick = joystick && joystick->is_active_and_enabled() ? joystick->value() : Vec2(0);
  const float seconds = static_cast<float>(world().time().delta());
  const Vec2 input = key_input() + move_input_ + stick;
  // Put somewhere between frames (a press, a script): the walk starts there from standing, and the view
  // stays as it was turned since, so that a look set right after the placing is kept.
  if (transform().position() != walked_to_) velocity_ = Vec3(0);
  if (!(acceleration > 0)) {
    walk(input, seconds);
  } else if (seconds > 0 && std::isfinite(input.x) && std::isfinite(input.y)) {
    // The velocity turns and changes speed towards what the input asks, by at most acceleration × time.
    const Vec3 wanted = world_direction(input) * move_speed;
    const Vec3 change = wanted - velocity_;
    const float most = acceleration * seconds;
    const float length = glm::length(change);
    velocity_ += length > most ? change * (most / length) : change;
    if (glm::length(velocity_) < 1e-4f) velocity_ = Vec3(0);
    if (velocity_ != Vec3(0)) {
      const Vec3 moved = move_and_slide(velocity_ * seconds);
      // Into a wall the speed goes: what was stopped does not build up behind it.
      velocity_ = moved / seconds;
    }
  }
  walked_to_ = transform().position();
  look_around();
}

void FirstPersonController::on_late_update() {
  if (transform().position() != walked_to_) placed_by_the_game();
  walked_to_ = transform().position();
}

void FirstPersonController::placed_by_the_game() {
  // Put at a pose by the frame's updates (the end of a job): the walk starts there from standing.
  velocity_ = Vec3(0);
  const SceneObject* pose = level_pose.get();
  if (pose && glm::length(pose->transform().position() - transform().position()) < 1e-3f) {
    pitch_ = scene_pitch_;
    apply_pitch();
  }
}

void FirstPersonController::look_around() {
  const Vec2 delta = pointer_look_delta();
  if (delta != Vec2(0)) look(delta.x * look_speed, delta.y * look_speed);
}

Vec2 FirstPersonController::key_input() const {
  const Input& in = world().input();
  Vec2 v{0, 0};
  // The arrows only: the front ends give W A S D as the arrows, and the letters themselves are the game's.
  if (in.key_held(Key::Up)) v.y += 1;
  if (in.key_held(Key::Down)) v.y -= 1;
  if (in.key_held(Key::Right)) v.x += 1;
  if (in.key_held(Key::Left)) v.x -= 1;
  return v;
}

Vec2 FirstPersonController::pointer_look_delta() {
  World& e = world();
  const Input& in = e.input();
  if (e.cursor().lock_mode() == CursorLockMode::Locked) {
    dragging_ = false;
    return in.pointer_delta();
  }
  // A drag looks only when its press went to no UI control (a press on a button or the stick is theirs).
  // One drag looks at a time, the pointer's or a finger's; other fingers may hold controls meanwhile.
  if (in.pointer_went_down() && (!dragging_ || drag_key_ == Input::kPointerKey)) {
    dragging_ = !e.press_on_ui();
    drag_key_ = Input::kPointerKey;
    drag_last_ = in.pointer();
  }
  for (const Finger& f : in.fingers()) {
    if (dragging_) break;
    if (f.went_down && f.held && !f.on_ui) {
      dragging_ = true;
      drag_key_ = f.key;
      drag_last_ = f.position;
    }
  }
  if (!dragging_) return {0, 0};
  std::optional<Vec2> at;
  if (drag_key_ == Input::kPointerKey) {
    if (in.pointer_held()) at = in.pointer();
  } else {
    for (const Finger& f : in.fingers())
      if (f.key == drag_key_ && f.held) at = f.position;
  }
  if (!at) {
    dragging_ = false;
    return {0, 0};
  }
  const Vec2 delta = *at - drag_last_;
  drag_last_ = *at;
  return delta;
}

void FirstPersonController::look(float yaw_degrees, float pitch_degrees) {
  if (!std::isfinite(yaw_degrees) || !std::isfinite(pitch_degrees)) return;
  transform().rotate_about_up(yaw_degrees);
  pitch_ += pitch_degrees;
  apply_pitch();
}

void FirstPersonController::set_view(float yaw_degrees, float pitch_degrees) {
  if (!std::isfinite(yaw_degrees) || !std::isfinite(pitch_degrees)) return;
  transform().set_rotation(glm::angleAxis(glm::radians(yaw_degrees), kUp));  // upright, facing that heading
  pitch_ = pitch_degrees;
  apply_pitch();
}

void FirstPersonController::apply_pitch() {
  // Limits from data may come in either order; never let a bad pair flip the clamp.
  pitch_ = std::clamp(pitch_, std::min(min_pitch, max_pitch), std::max(min_pitch, max_pitch));
  if (SceneObject* cam = camera.get())
    cam->transform().set_local_rotation(glm::angleAxis(glm::radians(pitch_), kRight));
}

Vec3 FirstPersonController::world_direction(const Vec2& direction) const {
  if (!std::isfinite(direction.x) || !std::isfinite(direction.y)) return Vec3(0);
  Vec2 d = clamp_axes(direction);
  const float length = glm::length(d);
  if (length > 1) d /= length;
  if (d == Vec2(0)) return Vec3(0);
  Vec3 forward = transform().forward();
  forward.y = 0;
  if (glm::length(forward) < 1e-4f)
    return Vec3(0);  // a rig pitched straight up or down has no ground heading
  forward = glm::normalize(forward);
  const Vec3 right{forward.z, 0, -forward.x};
  return right * d.x + forward * d.y;
}

void FirstPersonController::walk(const Vec2& direction, float seconds) {
  if (!(seconds > 0)) return;
  const Vec3 d = world_direction(direction);
  if (d != Vec3(0)) move_and_slide(d * (move_speed * seconds));
}

const Collider* FirstPersonController::body() const {
  for (const Collider* c : object().get_components<Collider>())
    if (!c->trigger() && c->is_active_and_enabled()) return c;
  return nullptr;
}

bool FirstPersonController::fits_at(const Vec3& floor_point,
                                    const std::vector<const Collider*>& already_inside) {
  transform().set_position(floor_point);
  const Collider* b = body();
  if (!b) return true;
  for (const Collider* c : world().physics().solid_overlaps(*b))
    if (std::find(already_inside.begin(), already_inside.end(), c) == already_inside.end()) return false;
  return true;
}

Vec3 FirstPersonController::move_and_slide(const Vec3& delta) {
  Transform& t = transform();
  const Vec3 start = t.position();
  if (!std::isfinite(delta.x) || !std::isfinite(delta.z)) return Vec3(0);
  const Collider* b = body();
  if (!b) {
    t.set_position(start + delta);
    return delta;
  }
  // What the body stands in already (the game may put the rig anywhere) never stops it.
  const std::vector<const Collider*> inside = world().physics().solid_overlaps(*b);
  auto free_at = [&](const Vec3& p) { return fits_at(p, inside); };
  // Steps short enough that nothing thinner than a few centimetres is walked through in one frame.
  constexpr float kStep = 0.05f;
  const int steps = std::clamp(static_cast<int>(std::ceil(glm::length(delta) / kStep)), 1, 64);
  const Vec3 step = delta / static_cast<float>(steps);
  Vec3 at = start;
  for (int i = 0; i < steps; ++i) {
    // Straight on; else along the one axis that is free, which slides along walls and furniture.
    if (free_at(at + step))
      at += step;
    else if (step.x != 0 && free_at(at + Vec3(step.x, 0, 0)))
      at += Vec3(step.x, 0, 0);
    else if (step.z != 0 && free_at(at + Vec3(0, 0, step.z)))
      at += Vec3(0, 0, step.z);
  }
  t.set_position(at);
  return at - start;
}

}  // namespace engine
