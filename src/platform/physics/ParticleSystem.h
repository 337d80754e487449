#pragma once
// A particle system: sprays particles of its start colour in a cone along its
// object's forward axis while playing, and reports the colliders the spray
// reaches (on_particle_hit on both sides), once per physics step.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/base/Math.h"
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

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

  /// Rays cast per physics step: one along the axis, a ring at half the cone angle and one at its rim.
  static constexpr int kInnerRays = 4;
  static constexpr int kRimRays = 8;
  static constexpr int kRayCount = 1 + kInnerRays + kRimRays;

  /// Colour of new particles, for drawing.
  Colour start_colour{1, 1, 1, 1};
  /// Half-angle of the spray cone, in degrees (0 to 90).
  float cone_angle = 15;
  /// How far the spray reaches, in scene units.
  float range = 1.5f;
  /// Starts playing each time it is enabled.
  bool play_on_enable = true;

  /// Sprays (and hits) from the next physics step on, while live.
  void play() { playing_ = true; }
  /// Stops spraying; disabling only pauses it.
  void stop() { playing_ = false; }
  bool playing() const { return playing_; }

  /// The rays of one step, held in place so that a step allocates nothing.
  struct Rays {
    using value_type = Vec3;
    using iterator = const Vec3*;
    using const_iterator = const Vec3*;
    std::array<Vec3, kRayCount> directions{};
    std::size_t count = 0;
    const Vec3* begin() const { return directions.data(); }
    const Vec3* end() const { return directions.data() + count; }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    bool operator==(const Rays& other) const {
      return std::equal(begin(), end(), other.begin(), other.end());
    }
  };
  /// World directions (unit length) of the rays the spray casts this step, the same pattern every step so
  /// that runs repeat; empty when the range is not positive or a field is not a finite number.
  Rays ray_directions() const;

  /// Registers with the physics while active and enabled.
  void on_enable() override;
  void on_disable() override;

 private:
  friend class Physics;
  Rays work_out_rays() const;
  int physics_slot_ = -1;  // its place in the physics' list while live
  bool playing_ = false;
  // The rays of the last call and what they were worked out from (the pose's version, the cone and the
  // range, bit for bit): a spray that has not turned and whose fields are as they were casts them again.
  mutable Rays rays_;
  mutable std::uint64_t rays_pose_ = UINT64_MAX;
  mutable std::uint32_t rays_cone_ = 0, rays_range_ = 0;
  mutable bool bad_fields_reported_ = false;
};

}  // namespace engine
