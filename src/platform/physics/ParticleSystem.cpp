/*
 * Works out the unit directions in which a spray casts its rays and keeps the system registered
 * with the physics while it is enabled. Each step, physics asks a playing system for
 * ray_directions, which hands back the stored rays until the pose, cone or range changes.
 */
#include "platform/physics/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/log/Log.h"
#include "platform/log/Printable.h"
#include "platform/object/SceneObject.h"
#include "platform/object/World.h"
#include "platform/physics/Physics.h"

namespace engine {

namespace {
/// A float's bits, so that a NaN compares equal to itself (std::bit_cast is missing from the browser build's
/// library).
std::uint32_t bits_of(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}
}  // namespace

void ParticleSystem::on_enable() {
  // When play_on_enable is false, playing_ keeps its value, so a system disabled while spraying
  // resumes when enabled again.
  if (play_on_enable) playing_ = true;
  world().physics().add(*this);
}

void ParticleSystem::on_disable() {
  world().physics().remove(*this);
}

ParticleSystem::Rays ParticleSystem::ray_directions() const {
  const std::uint64_t pose = transform().version();
  const auto cone = bits_of(cone_angle);
  const auto reach = bits_of(range);
  if (pose == rays_pose_ && cone == rays_cone_ && reach == rays_range_) return rays_;
  rays_ = work_out_rays();
  rays_pose_ = pose;
  rays_cone_ = cone;
  rays_range_ = reach;
  return rays_;
}

ParticleSystem::Rays ParticleSystem::work_out_rays() const {
  // Tested before the range check because a NaN range compares false with 0 and would slip past
  // it.
  if (!std::isfinite(cone_angle) || !std::isfinite(range)) {
    if (!bad_fields_reported_ && object().world())
      object().world()->log().error("ParticleSystem on '" + printable(object().name()) +
                                    "': cone_angle and range must be numbers");
    bad_fields_reported_ = true;
    return {};
  }
  if (range <= 0) return {};
  // A cone angle of 120 counts as 90, and -10 as 0, where both rings fall onto one direction.
  const float rim = glm::radians(std::clamp(cone_angle, 0.0f, 90.0f));
  const Quat rotation = transform().rotation();
  Rays out;
  out.directions[out.count++] = rotation * kForward;
  // Spaces count rays evenly at one tilt from the axis. The four inner rays, offset by pi / 8,
  // stand at 22.5, 112.5, 202.5 and 292.5 degrees, each midway between two rim rays 45 degrees
  // apart.
  auto ring = [&](float tilt, int count, float turn_offset) {
    const float s = std::sin(tilt), c = std::cos(tilt);
    for (int i = 0; i < count; ++i) {
      const float turn =
          turn_offset + 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
      out.directions[out.count++] = rotation * Vec3(s * std::cos(turn), s * std::sin(turn), c);
    }
  };
  // Inner rays turn half a rim gap from the rim rays, so that the pattern covers the cone evenly.
  ring(rim * 0.5f, kInnerRays, std::numbers::pi_v<float> / kRimRays);
  ring(rim, kRimRays, 0);
  return out;
}

}  // namespace engine
