#pragma once
// A small barber-shop corner built in code: floor, walls, a chair, a walking
// customer, a spray, a confetti burst and a UI canvas with a portrait, text,
// a button, a progress bar, a slider and the joystick, for the desktop test
// and the frame benchmark that need a busy scene without any scene file.
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/object/Material.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace app::desktop {

class DemoScene {
 public:
  /// Builds the scene into the engine. The scene's materials live in this object: keep it alive as
  /// long as the engine draws the scene.
  void build(engine::Engine& engine);

 private:
  engine::Material& material(const std::string& name, const engine::Colour& colour);
  engine::SceneObject& solid(engine::Engine& engine, const std::string& name, int shape,
                             const engine::Vec3& at, const engine::Vec3& size, engine::Material& m,
                             engine::SceneObject* parent = nullptr);

  std::vector<std::unique_ptr<engine::Material>> materials_;
};

}  // namespace app::desktop
