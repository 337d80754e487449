#pragma once
// A way across the floor for the player's rig to a point it must come within
// reach of, around everything solid, as a player would walk it: the floor is
// cut into cells a hand wide, each is free where the rig's body would touch
// nothing new (what it stands in already never counts, as when walking), the
// shortest way over free cells is searched, and straightened where a straight
// walk stays clear. Scripts walk it (walk-to); it never moves the rig itself.
#include <optional>
#include <vector>

#include "platform/base/Math.h"

namespace engine {

class FirstPersonController;

class WalkRoute {
 public:
  /// Floor points (y of the rig) from the rig's position to the first one from which the eye, `eye_height`
  /// over the floor, is within `reach` of `goal`; nullopt when no way gets there. A rig without a solid
  /// body walks straight. The rig ends where it started.
  static std::optional<std::vector<Vec3>> find(FirstPersonController& rig, const Vec3& goal, float eye_height,
                                               float reach);
};

}  // namespace engine
