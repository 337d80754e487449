#pragma once
// A behaviour that writes down the contact and particle calls it receives.
#include <functional>
#include <string>
#include <vector>

#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"
#include "platform/physics/Collider.h"

namespace engine::physics_test {

class ContactRecorder : public Component {
 public:
  static void describe(ClassBuilder<ContactRecorder>&) {}

  /// Receives "self.stay(other)", "self.exit(other)" and "self.hit(other)", by object names.
  std::vector<std::string>* calls = nullptr;
  /// Runs after a stay is written down, so that a test can change the world in the middle of a step.
  std::function<void(Collider& other)> after_stay;
  /// Runs after a particle hit is written down.
  std::function<void(SceneObject& other)> after_hit;

  void on_trigger_stay(Collider& other) override;
  void on_trigger_exit(Collider& other) override;
  void on_particle_hit(SceneObject& other) override;

 private:
  void write(const char* what, const SceneObject& other);
};

/// Adds a recorder writing to `calls`.
ContactRecorder& record_into(SceneObject& o, std::vector<std::string>& calls);

}  // namespace engine::physics_test
