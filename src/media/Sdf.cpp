/*
 * Hashes the eight corners of the grid cell around a point and blends them, so equal inputs give
 * equal noise with nothing stored.
 */
#include "media/Sdf.h"

#include <cstdint>

namespace app::media::sdf {

namespace {

float lattice(int x, int y, int z, unsigned seed) {
  // The + 1 keeps the origin with seed 0 from hashing to 0, which would come out as exactly -1.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^
                    static_cast<std::uint32_t>(y) * 0xD8163841u ^
                    static_cast<std::uint32_t>(z) * 0xCB1AB31Fu ^ (seed + 1) * 0x9E3779B1u;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFF) / 32767.5f - 1.0f;
}

}  // namespace

float noise(const Vec3& p, float scale, unsigned seed) {
  const Vec3 q = p / scale;
  // Floor keeps t in 0..1 below zero too: q = -0.25 gives f = -1 and t = 0.75.
  const Vec3 f = glm::floor(q);
  const Vec3 t = q - f;
  // Zero slope at 0 and 1 lets neighbouring cells join without a crease.
  const Vec3 s = t * t * (Vec3(3) - t * 2.0f);
  const int x = static_cast<int>(f.x), y = static_cast<int>(f.y), z = static_cast<int>(f.z);
  auto at = [&](int dx, int dy, int dz) { return lattice(x + dx, y + dy, z + dz, seed); };
  const float x00 = at(0, 0, 0) + (at(1, 0, 0) - at(0, 0, 0)) * s.x;
  const float x10 = at(0, 1, 0) + (at(1, 1, 0) - at(0, 1, 0)) * s.x;
  const float x01 = at(0, 0, 1) + (at(1, 0, 1) - at(0, 0, 1)) * s.x;
  const float x11 = at(0, 1, 1) + (at(1, 1, 1) - at(0, 1, 1)) * s.x;
  const float y0 = x00 + (x10 - x00) * s.y, y1 = x01 + (x11 - x01) * s.y;
  return y0 + (y1 - y0) * s.z;
}

}  // namespace app::media::sdf
