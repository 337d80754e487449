// STUB - replaced by the physics work
#include "platform/physics/Physics.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/core/SceneObject.h"
namespace engine {
SceneObject& RaycastHit::object() const { return collider->object(); }
Physics::Physics() = default;
Physics::~Physics() = default;
void Physics::add(Collider& c) { colliders_.push_back(&c); }
void Physics::remove(Collider& c) { std::erase(colliders_, &c); }
void Physics::add(ParticleSystem& p) { particles_.push_back(&p); }
void Physics::remove(ParticleSystem& p) { std::erase(particles_, &p); }
std::optional<RaycastHit> Physics::raycast(const Vec3&, const Vec3&, float, bool) const { return std::nullopt; }
void Physics::step() {}
}  // namespace engine
