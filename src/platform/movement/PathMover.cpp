#include "platform/movement/PathMover.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/log/Printable.h"
#include "platform/object/SceneObject.h"
#include "platform/object/World.h"
#include "platform/time/GameTime.h"

namespace engine {

namespace {
constexpr double kReachTolerance = 1e-5;
}  // namespace

void PathMover::set_path(Path* p) {
  path = p;
  moving_ = false;
}

void PathMover::start_moving() {
  next_ = 0;
  moving_ = true;
  if (!path) {
    world().log().error("PathMover on '" + printable(object().name()) + "' has no path");
    finish();
  } else if (path->waypoints.empty()) {
    finish();
  }
}

void PathMover::on_update() {
  if (!moving_) return;
  const Path* p = path.get();
  if (!p) {
    world().log().error("PathMover on '" + printable(object().name()) + "': its path is gone");
    finish();
    return;
  }
  double budget = std::max(0.0, static_cast<double>(speed)) * world().time().delta();
  Transform& t = transform();
  while (static_cast<std::size_t>(next_) < p->waypoints.size()) {
    const std::optional<Vec3> target = p->point(static_cast<std::size_t>(next_));
    if (!target) {  // a destroyed waypoint is skipped
      ++next_;
      continue;
    }
    const Vec3 from = t.position();
    const Vec3 motion = *target - from;
    const double distance = glm::length(motion);
    if (face_direction) face(motion);
    // The tolerance absorbs float rounding: a waypoint due this frame is not left a hair short, and a
    // hair of leftover motion does not nudge the object past it.
    if (distance > budget + kReachTolerance) {
      t.set_position(from + motion * static_cast<float>(budget / distance));
      return;
    }
    t.set_position(*target);
    budget = budget - distance > kReachTolerance ? budget - distance : 0;
    ++next_;
  }
  finish();
}

void PathMover::finish() {
  moving_ = false;
  invoke_all(end_reached);
}

void PathMover::face(const Vec3& motion) {
  if (std::abs(motion.x) < 1e-6f && std::abs(motion.z) < 1e-6f) return;  // straight up or down, or standing
  transform().set_rotation(glm::angleAxis(std::atan2(motion.x, motion.z), kUp));
}

}  // namespace engine
