#pragma once
// Walks its object along a Path at a steady speed in scaled game time: first
// from where it stands to the first waypoint, then along the rest, reaching
// each waypoint exactly. When the last one is reached it stops and runs its
// end_reached wiring once.
#include <cstdint>
#include <vector>

#include "platform/movement/Path.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

namespace engine {

class PathMover : public Component {
 public:
  static void describe(ClassBuilder<PathMover>& c) {
    c.field("speed", &PathMover::speed)
        .about("speed along the path; a negative one counts as 0", "0 or more", "scene units per second")
        .field("path", &PathMover::path)
        .field("face_direction", &PathMover::face_direction)
        .field("end_reached", &PathMover::end_reached)
        .state("moving", &PathMover::moving_)
        .state("next_waypoint", &PathMover::next_)
        .operation("start_moving", &PathMover::start_moving)
        .operation("stop", &PathMover::stop);
  }

  /// Scene units per second of game time; a negative speed counts as 0.
  float speed = 1;
  Ref<Path> path;
  /// Turns the object about the up axis to face where it is going.
  bool face_direction = true;
  /// Runs once each time the last waypoint is reached.
  std::vector<Wiring> end_reached;

  /// A new path; a walk along the old one stops.
  void set_path(Path* p);
  /// Walks from where the object stands to the first waypoint, then on; a path with no waypoints ends at
  /// once.
  void start_moving();
  /// Stops where it is; end_reached does not run.
  void stop() { moving_ = false; }
  /// Walking now; false once stopped or at the end.
  bool moving() const { return moving_; }
  /// Index of the waypoint being walked to.
  std::int32_t next_waypoint() const { return next_; }

  void on_update() override;

 private:
  void finish();
  void face(const Vec3& motion);

  bool moving_ = false;
  std::int32_t next_ = 0;
};

}  // namespace engine
