// STUB - replaced by the physics work
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
namespace engine {
BARBER_REGISTER(BoxCollider);
BARBER_REGISTER(SphereCollider);
BARBER_REGISTER(CapsuleCollider);
void Collider::on_enable() { engine().physics().add(*this); }
void Collider::on_disable() { engine().physics().remove(*this); }
bool Collider::overlaps(const Collider&) const { return false; }
Collider::Bounds BoxCollider::world_bounds() const { return {}; }
bool BoxCollider::raycast(const Vec3&, const Vec3&, float, float&, Vec3&) const { return false; }
Collider::Bounds SphereCollider::world_bounds() const { return {}; }
bool SphereCollider::raycast(const Vec3&, const Vec3&, float, float&, Vec3&) const { return false; }
Collider::Bounds CapsuleCollider::world_bounds() const { return {}; }
bool CapsuleCollider::raycast(const Vec3&, const Vec3&, float, float&, Vec3&) const { return false; }
}  // namespace engine
