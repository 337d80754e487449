/*
 * Turns the callbacks a component receives into strings such as "A.stay(B)" in a list the test
 * owns. A stay or hit is written before its hook runs, so a hook that changes the world cannot
 * lose that entry.
 */
#include "ContactRecorder.h"

#include "platform/object/SceneObject.h"

namespace engine::physics_test {

BARBER_REGISTER(ContactRecorder);

void ContactRecorder::on_trigger_stay(Collider& other) {
  write("stay", other.object());
  if (after_stay) after_stay(other);
}

void ContactRecorder::on_trigger_exit(Collider& other) {
  write("exit", other.object());
}

void ContactRecorder::on_particle_hit(SceneObject& other) {
  write("hit", other);
  if (after_hit) after_hit(other);
}

void ContactRecorder::write(const char* what, const SceneObject& other) {
  if (calls) calls->push_back(object().name() + "." + what + "(" + other.name() + ")");
}

ContactRecorder& record_into(SceneObject& o, std::vector<std::string>& calls) {
  auto& r = o.add_component<ContactRecorder>();
  r.calls = &calls;
  return r;
}

}  // namespace engine::physics_test
