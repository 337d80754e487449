/*
 * Looks up one waypoint's current world position, testing the index before touching the entry.
 */
#include "platform/movement/Path.h"

#include "platform/object/SceneObject.h"

namespace engine {

std::optional<Vec3> Path::point(std::size_t index) const {
  if (index >= waypoints.size() || !waypoints[index]) return std::nullopt;
  return waypoints[index]->transform().position();
}

}  // namespace engine
