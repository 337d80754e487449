// STUB - replaced by the physics work
#include "platform/physics/ParticleSystem.h"
#include "platform/core/Engine.h"
namespace engine {
BARBER_REGISTER(ParticleSystem);
void ParticleSystem::on_enable() { if (play_on_enable) playing_ = true; engine().physics().add(*this); }
void ParticleSystem::on_disable() { engine().physics().remove(*this); }
}  // namespace engine
