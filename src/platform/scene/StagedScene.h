#pragma once
// A scene read from its file and fully built, but not yet live: every object
// and component exists, every field is filled and every reference resolved.
// The engine adopts it as a whole, so a scene never half-loads.
#include <memory>
#include <string>
#include <vector>

#include "platform/object/Material.h"
#include "platform/object/SceneObject.h"

namespace engine {

struct StagedScene {
  std::string name;
  std::string file;
  /// Every object, parents before their children.
  std::vector<std::unique_ptr<SceneObject>> objects;
  std::vector<std::unique_ptr<Material>> materials;
};

}  // namespace engine
