#include "media/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "media/NameWords.h"

namespace app::media {

using engine::Vec3;

namespace {

constexpr float kGravity = 9.8f;

// A well-mixed number in 0..1 from a few integers.
float hash01(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// A unit direction inside the cone about `axis`, from two numbers in 0..1.
Vec3 in_cone(const Vec3& axis, float cone_degrees, float u, float v) {
  const Vec3 helper = std::abs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  const Vec3 side = glm::normalize(glm::cross(helper, axis));
  const Vec3 up = glm::cross(axis, side);
  const float max_angle = glm::radians(std::clamp(cone_degrees, 0.0f, 89.0f));
  // Uniform over the cap of the cone.
  const float cos_angle = 1 - u * (1 - std::cos(max_angle));
  const float sin_angle = std::sqrt(std::max(0.0f, 1 - cos_angle * cos_angle));
  const float turn = v * 6.2831853f;
  return axis * cos_angle + (side * std::cos(turn) + up * std::sin(turn)) * sin_angle;
}

struct Recipe {
  int count;
  float lifetime;
  float speed;
  float gravity;  // how much of it pulls the particles down: paper and coins fall, hair drifts down
};

Recipe recipe(const Emitter& e) {
  const float range = std::max(e.range, 0.05f);
  switch (e.look) {
    case ParticleLook::Confetti:
      return {90, 2.4f, std::sqrt(range * kGravity) * 1.4f, 0.6f};
    case ParticleLook::Coin:
      return {24, 1.5f, std::sqrt(range * kGravity) * 1.3f, 0.6f};
    case ParticleLook::Clipping:
      // Snipped hair drops off where the tool cuts: a little push, then it falls.
      return {36, 1.1f, 0.2f, 0.12f};
    case ParticleLook::Dot:
      break;
  }
  // Droplets cross the range in half a second.
  return {70, 0.5f, range / 0.5f, 0.0f};
}

const engine::Colour kConfetti[] = {{0.95f, 0.3f, 0.35f, 1}, {0.3f, 0.7f, 0.95f, 1}, {0.98f, 0.85f, 0.25f, 1},
                                    {0.45f, 0.85f, 0.4f, 1}, {0.8f, 0.45f, 0.9f, 1}, {1, 0.6f, 0.2f, 1}};

}  // namespace

ParticleLook ParticleEmitter::look_for(std::string_view object_name) {
  const NameWords words(object_name);
  if (words.has("confetti") || words.has("celebrat") || words.has("party")) return ParticleLook::Confetti;
  if (words.has("coin") || words.has("money") || words.has("cash") || words.has("reward"))
    return ParticleLook::Coin;
  if (words.has_any({"clipping", "cutting", "dust", "trimming", "snip"})) return ParticleLook::Clipping;
  return ParticleLook::Dot;
}

void ParticleEmitter::emit(const Emitter& e, double seconds, std::vector<Particle>& out) {
  if (seconds < 0) return;
  const Recipe r = recipe(e);
  const Vec3 axis = glm::length(e.forward) > 1e-6f ? glm::normalize(e.forward) : Vec3(0, 0, 1);
  for (int i = 0; i < r.count; ++i) {
    // Particle i is re-emitted every lifetime, staggered so emission is steady.
    const double offset = static_cast<double>(r.lifetime) * i / r.count;
    if (seconds < offset) continue;  // not emitted yet since the system started
    const double since = seconds - offset;
    const auto cycle = static_cast<std::uint32_t>(since / r.lifetime);
    const float age = static_cast<float>(since - static_cast<double>(cycle) * r.lifetime);
    const auto id = static_cast<std::uint32_t>(i);
    const Vec3 dir = in_cone(axis, e.cone_degrees, hash01(e.seed, id, cycle), hash01(e.seed + 1, id, cycle));
    const float speed = r.speed * (0.75f + 0.5f * hash01(e.seed + 2, id, cycle));
    Particle p;
    p.look = e.look;
    p.position = e.origin + dir * speed * age;
    if (e.look == ParticleLook::Clipping)  // from all along the cut, not from one point
      p.position += Vec3(hash01(e.seed + 6, id, cycle) - 0.5f, hash01(e.seed + 7, id, cycle) - 0.5f,
                         hash01(e.seed + 8, id, cycle) - 0.5f) *
                    0.04f;
    const float life = age / r.lifetime;
    if (r.gravity > 0) {
      p.position.y -= 0.5f * kGravity * r.gravity * age * age;
      p.spin = hash01(e.seed + 3, id, cycle) * 6.2831853f + age * (4 + 6 * hash01(e.seed + 4, id, cycle));
    }
    switch (e.look) {
      case ParticleLook::Confetti:
        p.size = 0.07f;
        p.colour = kConfetti[static_cast<std::size_t>(hash01(e.seed + 5, id, cycle) * 5.999f)];
        p.colour.a = life > 0.8f ? (1 - life) / 0.2f : 1.0f;
        break;
      case ParticleLook::Coin:
        p.size = 0.14f;
        p.colour = {1.0f, 0.8f, 0.2f, life > 0.85f ? (1 - life) / 0.15f : 1.0f};
        break;
      case ParticleLook::Clipping:
        p.size = 0.012f + 0.01f * hash01(e.seed + 9, id, cycle);
        p.colour = e.colour;
        p.colour.a = life > 0.75f ? (1 - life) / 0.25f : 1.0f;
        break;
      case ParticleLook::Dot:
        p.size = 0.03f + 0.07f * life;  // droplets spread as they fly
        p.colour = e.colour;
        p.colour.a *= 1 - life * life;
        break;
    }
    out.push_back(p);
  }
}

}  // namespace app::media
