#pragma once
// The particles of a playing particle system, worked out from the time since
// it started playing rather than simulated step by step: the same time always
// gives the same particles, and a spray starts at its nozzle when switched on.
// The system's object name picks the look: confetti, coins, hair clippings
// that drop from where the tool cuts, or a spray of droplets in the start
// colour along the cone.
#include <cstdint>
#include <string_view>
#include <vector>

#include "media/DrawList.h"

namespace app::media {

struct Emitter {
  /// The nozzle, in the world.
  engine::Vec3 origin{0, 0, 0};
  /// Unit axis of the cone (the object's forward).
  engine::Vec3 forward{0, 0, 1};
  /// Half-angle of the cone and how far the particles reach.
  float cone_degrees = 15;
  float range = 1.5f;
  /// Colour of droplets (confetti and coins have their own).
  engine::Colour colour;
  ParticleLook look = ParticleLook::Dot;
  /// Varies the pattern between systems.
  std::uint32_t seed = 0;
};

class ParticleEmitter {
 public:
  /// The look an object's name asks for ("Confetti", "CoinBurst", "HairClippings"), else droplets.
  static ParticleLook look_for(std::string_view object_name);
  /// Appends the particles alive `seconds` after the system started playing.
  static void emit(const Emitter& emitter, double seconds, std::vector<Particle>& out);
};

}  // namespace app::media
