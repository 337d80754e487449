#pragma once
// A particle system: sprays particles of its start colour in a cone along its
// object's forward axis while playing, and reports the colliders the spray
// reaches (on_particle_hit on both sides), once per physics step.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/reflect/ClassBuilder.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  static void describe(ClassBuilder<ParticleSystem>& c) {
    c.field("start_colour", &ParticleSystem::start_colour)
        .field("cone_angle", &ParticleSystem::cone_angle)
        .field("range", &ParticleSystem::range)
        .field("play_on_enable", &ParticleSystem::play_on_enable)
        .state("playing", &ParticleSystem::playing_);
  }

  Colour start_colour{1, 1, 1, 1};
  /// Half-angle of the spray cone, in degrees.
  float cone_angle = 15;
  /// How far the spray reaches, in scene units.
  float range = 1.5f;
  bool play_on_enable = true;

  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  bool playing() const { return playing_; }

  void on_enable() override;
  void on_disable() override;

 private:
  bool playing_ = false;
};

}  // namespace engine
