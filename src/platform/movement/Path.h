#pragma once
// A route through the scene: an ordered list of waypoint objects. The points
// are read where the waypoints stand when a mover asks, so moving a waypoint
// (or the path's parent) moves the route.
#include <optional>
#include <vector>

#include "platform/base/Math.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

namespace engine {

class Path : public Component {
 public:
  static void describe(ClassBuilder<Path>& c) { c.field("waypoints", &Path::waypoints); }

  /// Waypoints in the order they are visited; destroyed ones are skipped.
  std::vector<Ref<SceneObject>> waypoints;

  /// World position of waypoint `index`; nullopt when the index is out of range or the waypoint is gone.
  std::optional<Vec3> point(std::size_t index) const;
};

}  // namespace engine
