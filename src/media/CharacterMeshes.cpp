#include "media/CharacterMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "media/HeadShape.h"
#include "media/MeshBuilder.h"
#include "media/Sdf.h"
#include "media/SurfaceNets.h"

namespace app::media {

using engine::Vec2;
using engine::Vec3;
using Paint = MeshBuilder::Paint;

namespace {

constexpr float kPi = 3.14159265358979f;
// Fine enough for a face a third of the screen high, coarse enough to build in a blink and to draw in
// software at 60 frames a second with a customer in close-up.
constexpr float kCell = 0.005f;

MeshData nets(const SurfaceNets::Field& field, const Vec3& lo, const Vec3& hi, float cell = kCell) {
  return SurfaceNets::build(field, lo, hi, cell);
}

void each_vertex(MeshData& m, const std::function<void(MeshVertex&)>& f) {
  for (MeshVertex& v : m.vertices) f(v);
}

// A shell on the skin, from just under it out to `thickness`, inside `region` (a field in metres, negative
// inside): hair and beards are the head pushed out. Towards the region's edge the shell thins and dips
// under the skin, so hair ends in a soft line rather than a step.
float shell(const Vec3& p, float thickness, float region = -1) {
  const float s = sdf::smooth(0, 0.02f, -region);
  const float t = thickness * s - 0.004f * (1 - s);
  const float d = HeadShape::distance(p);
  return std::max(d - t, -(d + 0.003f));
}

// Painted features fade in over a few millimetres: colours are per vertex, so a hard edge would show the
// mesh's steps. `inside` is 1 well inside a feature (a negative distance), 0 outside.
float inside(float distance) {
  return 1 - sdf::smooth(-0.002f, 0.002f, distance);
}
// One paint over another by `weight`.
Paint over(const Paint& under, const Paint& paint, float weight) {
  const float w = std::clamp(weight, 0.0f, 1.0f);
  return {under.r + (paint.r - under.r) * w, under.g + (paint.g - under.g) * w,
          under.b + (paint.b - under.b) * w, under.a + (paint.a - under.a) * w};
}

// Triangles wholly under the skin are never seen: leave them out, and the vertices only they used.
void drop_hidden(MeshData& m) {
  std::vector<int> remap(m.vertices.size(), -1);
  std::vector<std::uint16_t> kept;
  std::vector<bool> hidden(m.vertices.size());
  for (std::size_t i = 0; i < m.vertices.size(); ++i)
    hidden[i] = HeadShape::distance(m.vertices[i].position) < -0.0015f;
  MeshData out;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const std::uint16_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    if (hidden[a] && hidden[b] && hidden[c]) continue;
    for (const std::uint16_t k : {a, b, c}) {
      if (remap[k] < 0) {
        remap[k] = static_cast<int>(out.vertices.size());
        out.vertices.push_back(m.vertices[k]);
      }
      out.indices.push_back(static_cast<std::uint16_t>(remap[k]));
    }
  }
  m = std::move(out);
}

// The worn place of a hair or beard vertex: down onto the skin (just under it for a beard shaved off),
// along the skin's normal. Vertices already under the skin stay.
void wear_onto_skin(MeshVertex& v, float keep, float from) {
  if (HeadShape::distance(v.position) <= keep) return;
  // Down the field's slope a few times: far from the head one step along the normal falls short.
  Vec3 p = v.position;
  for (int i = 0; i < 4; ++i) p -= HeadShape::normal(p) * (HeadShape::distance(p) - keep);
  v.worn = p - v.position;
  v.worn_from = std::clamp(from, 0.0f, 0.7f);
}

// A path along the skin seen from the front, lifted off it by `lift`.
std::vector<Vec3> on_face(const std::vector<Vec2>& xy, float lift) {
  std::vector<Vec3> out;
  for (const Vec2& p : xy) {
    const Vec3 s = HeadShape::front_point(p.x, p.y);
    out.push_back(s + HeadShape::normal(s) * lift);
  }
  return out;
}

// An eye: a white ball with the iris and pupil painted on its front, rings placed on their edges so that
// the colours stay crisp.
void eye(MeshBuilder& b, const Vec3& centre, const Paint& iris) {
  static constexpr std::array<float, 13> kAngles = {0,    0.12f, 0.19f, 0.21f, 0.37f, 0.4f, 0.44f,
                                                    0.7f, 1.1f,  1.6f,  2.2f,  2.8f,  kPi};
  auto angle = [](float v) { return kAngles[static_cast<std::size_t>(std::lround(v * 12))]; };
  const Paint white = MeshBuilder::fixed(0.95f, 0.94f, 0.92f),
              pupil = MeshBuilder::fixed(0.05f, 0.04f, 0.04f);
  b.grid(
      16, 12, true,
      [&](float u, float v) {
        const float t = 2 * kPi * u, a = angle(v);
        return centre + Vec3(std::sin(a) * std::cos(t), std::sin(a) * std::sin(t), std::cos(a)) *
                            HeadShape::kEyeRadius;
      },
      [&](float, float v) {
        const float a = angle(v);
        return a < 0.2f ? pupil : a < 0.39f ? iris : white;
      },
      true);
}

// The upper lid: a cap of skin over the top of the eye, with a dark lash line on its edge for a woman.
void lid(MeshBuilder& b, const Vec3& centre, bool female) {
  const float r = HeadShape::kEyeRadius * 1.12f;
  const Paint skin = MeshBuilder::tint(0.93f, 0.9f, 0.88f);
  const Paint lash = female ? MeshBuilder::fixed(0.08f, 0.05f, 0.05f) : MeshBuilder::tint(0.7f, 0.6f, 0.58f);
  const engine::Quat tilt = glm::angleAxis(glm::radians(12.0f), Vec3(1, 0, 0));  // the cap leans forward
  b.grid(
      14, 5, true,
      [&](float u, float v) {
        const float t = 2 * kPi * u, a = 1.0f * v;
        return centre + tilt * (Vec3(std::sin(a) * std::sin(t), std::cos(a), std::sin(a) * std::cos(t)) * r);
      },
      [&](float, float v) { return v > 0.75f ? lash : skin; }, true);
}

}  // namespace

MeshData CharacterMeshes::head(bool female) {
  MeshBuilder b;
  const float blush = female ? 1.0f : 0.0f;
  MeshData skin = nets(HeadShape::distance, -HeadShape::kHalfSize, HeadShape::kHalfSize);
  each_vertex(skin, [&](MeshVertex& v) {
    const Vec3 m{std::abs(v.position.x), v.position.y, v.position.z};
    // A touch of colour on the cheeks and the nose tip, deeper for a woman.
    const float cheek =
        std::exp(-glm::dot(m - Vec3(0.05f, -0.028f, 0.075f), m - Vec3(0.05f, -0.028f, 0.075f)) / 0.0006f);
    const float k = 1 - (0.04f + 0.06f * blush) * cheek;
    v.paint = MeshBuilder::tint(1, k, k);
  });
  b.add(skin);
  const Paint iris =
      female ? MeshBuilder::fixed(0.22f, 0.42f, 0.55f) : MeshBuilder::fixed(0.33f, 0.22f, 0.12f);
  for (const Vec3& c : {HeadShape::kLeftEye, HeadShape::kRightEye}) {
    eye(b, c, iris);
    lid(b, c, female);
  }
  // The mouth: a smile along the skin, the lips a deeper tint of it.
  std::vector<Vec2> smile;
  for (int i = 0; i <= 10; ++i) {
    const float x = -0.021f + 0.042f * static_cast<float>(i) / 10;
    smile.emplace_back(x, HeadShape::kMouthY + 0.006f * (x / 0.021f) * (x / 0.021f));
  }
  const std::vector<Vec3> mouth = on_face(smile, -0.0005f);
  std::vector<float> lips;
  for (std::size_t i = 0; i < mouth.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(mouth.size() - 1);
    lips.push_back((female ? 0.0042f : 0.0032f) * (0.55f + 0.45f * std::sin(kPi * t)));
  }
  b.tube(mouth, lips,
         female ? MeshBuilder::tint(0.86f, 0.36f, 0.42f) : MeshBuilder::tint(0.72f, 0.42f, 0.42f), 8, 1.4f);
  // Nostrils.
  for (const float side : {-1.0f, 1.0f})
    b.ellipsoid({side * 0.0065f, -0.0285f, 0.106f}, {0.0032f, 0.0022f, 0.003f},
                MeshBuilder::tint(0.45f, 0.35f, 0.33f), 8, 5);
  return b.finish();
}

MeshData CharacterMeshes::brows(bool female) {
  MeshBuilder b;
  for (const float side : {-1.0f, 1.0f}) {
    std::vector<Vec2> arch;
    for (int i = 0; i <= 8; ++i) {
      const float t = static_cast<float>(i) / 8;
      const float x = side * (0.016f + 0.036f * t);
      arch.emplace_back(
          x, 0.036f + (female ? 0.01f : 0.006f) * std::sin(kPi * (0.15f + 0.75f * t)) - 0.004f * t);
    }
    std::vector<float> radii;
    for (int i = 0; i <= 8; ++i) {
      const float t = static_cast<float>(i) / 8;
      radii.push_back((female ? 0.0013f : 0.0019f) * (1.2f - 0.6f * t));
    }
    b.tube(on_face(arch, 0.0012f), radii, MeshBuilder::kMaterial, 6, female ? 1.6f : 1.8f);
  }
  return b.finish();
}

MeshData CharacterMeshes::hair(Hair style) {
  const Vec3 centre{0, 0.01f, -0.005f};
  auto direction = [&](const Vec3& p) { return glm::normalize(p - centre + Vec3(1e-6f)); };
  // How far down the hair comes on the head (as the height of the direction from the centre), round the
  // head from the forehead: down in front of the ears, over them, and down to the nape at the back.
  auto hairline = [](const Vec3& d, float front) {
    static constexpr std::array<Vec2, 9> kLine = {{{0, 0},
                                                   {0.55f, -0.03f},
                                                   {1.02f, -0.1f},
                                                   {1.18f, -0.62f},
                                                   {1.34f, -0.62f},
                                                   {1.46f, -0.28f},
                                                   {1.85f, -0.28f},
                                                   {2.15f, -0.68f},
                                                   {kPi, -0.92f}}};
    const float a = std::abs(std::atan2(d.x, d.z));
    std::size_t k = 1;
    while (k + 1 < kLine.size() && kLine[k].x < a) ++k;
    const float t = sdf::smooth(kLine[k - 1].x, kLine[k].x, a);
    return front + kLine[k - 1].y + (kLine[k].y - kLine[k - 1].y) * t;
  };
  // The part of the head hair grows on, as a field in metres: negative inside.
  auto scalp = [&](const Vec3& p, float front) {
    const Vec3 d = direction(p);
    float region = (hairline(d, front) - d.y) * 0.12f;
    const Vec3 m{std::abs(p.x), p.y, p.z};
    return std::max(region, 0.034f - glm::length(m - Vec3(0.094f, -0.004f, -0.006f)));  // clear of the ears
  };
  auto top = [&](const Vec3& p) { return std::max(direction(p).y, 0.0f); };
  // Hair that falls round the sides and the back, from the widest part of the head to a ragged `bottom`,
  // sweeping back as it falls so that it hangs behind the shoulders.
  auto curtain = [&](const Vec3& p, float bottom, float flare) {
    const float around = std::atan2(p.x, p.z);
    const float end = bottom + 0.012f * std::sin(around * 9);
    const float drop = std::clamp((0.02f - p.y) / std::max(0.02f - bottom, 0.01f), 0.0f, 1.0f);
    const Vec2 radii{0.11f + flare * drop, 0.122f + flare * drop};
    const Vec2 q{p.x, p.z + 0.008f};
    const float k0 = glm::length(q / radii), k1 = glm::length(q / (radii * radii));
    const float strands = 0.0015f * std::sin(around * 46) * drop;
    const float ring = (k1 > 1e-9f ? k0 * (k0 - 1) / k1 : -radii.x) + strands;
    const float half = 0.0065f - 0.002f * drop;
    float c = std::abs(ring - half) - half;  // a sheet just outside the head
    c = sdf::common(c, std::max(end - p.y, p.y - 0.06f), 0.01f);
    c = sdf::common(c, p.z - 0.03f + 0.45f * std::max(0.0f, -0.04f - p.y), 0.012f);  // the face stays open
    return c;
  };

  SurfaceNets::Field field;
  Vec3 lo{-0.13f, -0.06f, -0.14f}, hi{0.13f, 0.16f, 0.14f};
  float keep = 0.0045f;  // how short the cut leaves it: stubble that still covers the scalp
  switch (style) {
    case Hair::Buzz:
      field = [&](const Vec3& p) { return shell(p, 0.005f, scalp(p, 0.36f)); };
      break;
    case Hair::Short:
      field = [&](const Vec3& p) {
        const Vec3 d = direction(p);
        const float fringe = 0.006f * sdf::smooth(0.3f, 0.7f, d.z) * sdf::smooth(0.2f, 0.5f, d.y);
        return shell(p, 0.004f + 0.014f * top(p) + fringe, scalp(p, 0.4f));
      };
      break;
    case Hair::SidePart:
      field = [&](const Vec3& p) {
        const Vec3 d = direction(p);
        float t = 0.005f + 0.017f * top(p);
        const float part = std::exp(-std::pow((p.x + 0.032f) / 0.005f, 2.0f)) *
                           sdf::smooth(0.35f, 0.6f, d.y) * sdf::smooth(-0.6f, 0.1f, d.z);
        t *= 1 - 0.7f * part;
        const Vec3 q = p - Vec3(0.018f, 0.088f, 0.066f);
        t += 0.014f * std::exp(-glm::dot(q, q) / 0.0012f);  // the quiff swept over the forehead
        return shell(p, t, scalp(p, 0.38f));
      };
      break;
    case Hair::Pixie:
      field = [&](const Vec3& p) {
        // A fringe swept across the forehead, lower on the right.
        const float front = 0.4f - 0.16f * sdf::smooth(-0.04f, 0.05f, p.x);
        return shell(p, 0.006f + 0.01f * top(p), scalp(p, front));
      };
      break;
    case Hair::Mohawk:
      field = [&](const Vec3& p) {
        const Vec3 d = direction(p);
        const float sides = shell(p, 0.0045f, scalp(p, 0.36f));
        const float spikes = std::abs(std::sin(std::atan2(d.y, d.z) * 7));
        float crest = shell(p, 0.03f + 0.022f * spikes * sdf::smooth(-0.3f, 0.4f, d.y),
                            std::max(scalp(p, 0.42f), -0.25f * 0.12f - d.y * 0.12f));
        crest = sdf::common(crest, std::abs(p.x) - 0.014f, 0.006f);
        return sdf::blend(sides, crest, 0.004f);
      };
      hi.y = 0.2f;
      break;
    case Hair::Curls:
      field = [&](const Vec3& p) {
        const float lumps = 0.5f + 0.5f * sdf::noise(p, 0.011f, 7);
        return shell(p, 0.012f + 0.012f * lumps + 0.008f * top(p), scalp(p, 0.4f));
      };
      lo = {-0.15f, -0.07f, -0.16f};
      hi = {0.15f, 0.18f, 0.15f};
      break;
    case Hair::Bun:
      field = [&](const Vec3& p) {
        const float pulled = shell(p, 0.007f + 0.003f * top(p), scalp(p, 0.42f));
        const float knot = sdf::sphere(p, {0, 0.072f, -0.108f}, 0.038f) + 0.003f * sdf::noise(p, 0.01f, 3);
        return sdf::blend(pulled, knot, 0.012f);
      };
      lo.z = -0.17f;
      hi.y = 0.15f;
      break;
    case Hair::Bob:
      field = [&](const Vec3& p) {
        return sdf::blend(shell(p, 0.012f + 0.007f * top(p), scalp(p, 0.34f)), curtain(p, -0.085f, 0.004f),
                          0.02f);
      };
      lo = {-0.15f, -0.12f, -0.16f};
      break;
    case Hair::Long:
      field = [&](const Vec3& p) {
        return sdf::blend(shell(p, 0.011f + 0.007f * top(p), scalp(p, 0.36f)), curtain(p, -0.25f, 0.016f),
                          0.02f);
      };
      lo = {-0.16f, -0.28f, -0.2f};
      break;
  }
  MeshData m = nets(field, lo, hi);
  drop_hidden(m);
  each_vertex(m, [&](MeshVertex& v) {
    // Strands: the colour varies a little, finely across the head and slowly along the hair.
    const Vec3 out = direction(v.position);
    const float strand = sdf::noise(Vec3(out.x * 0.5f, v.position.y * 0.15f, out.z * 0.5f), 0.012f, 31);
    const float k = 0.97f + 0.05f * strand;
    v.paint = MeshBuilder::tint(k, k, k);
    // Cut in patches rather than all at once; tips that hang far from the head go first.
    const float patch = 0.5f + 0.5f * sdf::noise(v.position, 0.03f, 11);
    const float reach = std::clamp(HeadShape::distance(v.position) / 0.05f, 0.0f, 1.0f);
    wear_onto_skin(v, keep, 0.45f * patch * (1 - reach));
    // Untidy: tufts standing off the head and strands pushed sideways.
    const float d = HeadShape::distance(v.position);
    if (d > 0.001f) {
      const Vec3 n = HeadShape::normal(v.position);
      const Vec3 sideways{sdf::noise(v.position, 0.018f, 21), sdf::noise(v.position, 0.018f, 22),
                          sdf::noise(v.position, 0.018f, 23)};
      v.untidy = n * (0.008f * std::max(0.0f, sdf::noise(v.position, 0.014f, 24))) + sideways * 0.005f;
    }
  });
  return m;
}

MeshData CharacterMeshes::beard(Beard style) {
  MeshBuilder b;
  auto mouth_hole = [](const Vec3& p) {
    return sdf::ellipsoid(p, {0, HeadShape::kMouthY + 0.001f, 0.1f}, {0.024f, 0.0085f, 0.03f});
  };
  // Shaving goes in strokes: across the face from one side to the other, each stroke top to bottom.
  auto stroke = [](const Vec3& p) {
    return 0.55f * std::clamp((p.x + 0.1f) / 0.2f, 0.0f, 1.0f) +
           0.15f * std::clamp((0.0f - p.y) / 0.14f, 0.0f, 1.0f);
  };
  switch (style) {
    case Beard::Full: {
      MeshData m = nets(
          [&](const Vec3& p) {
            const float ax = std::abs(p.x);
            const float top_edge =
                -0.032f + 0.022f * sdf::smooth(0.01f, 0.045f, ax) + 0.04f * sdf::smooth(0.062f, 0.088f, ax);
            const float t =
                0.008f + 0.011f * sdf::smooth(-0.05f, -0.11f, p.y) + 0.0012f * sdf::noise(p, 0.006f, 5);
            return sdf::cut(shell(p, t, std::max(p.y - top_edge, -(p.z + 0.02f))), mouth_hole(p), 0.003f);
          },
          {-0.12f, -0.16f, -0.04f}, {0.12f, 0.05f, 0.15f});
      drop_hidden(m);
      each_vertex(m, [&](MeshVertex& v) { wear_onto_skin(v, -0.004f, stroke(v.position)); });
      b.add(m);
      break;
    }
    case Beard::Goatee: {
      MeshData m = nets(
          [&](const Vec3& p) {
            const float region = sdf::ellipsoid(p, {0, -0.09f, 0.08f}, {0.022f, 0.036f, 0.04f});
            return sdf::cut(shell(p, 0.011f, region), mouth_hole(p), 0.003f);
          },
          {-0.05f, -0.13f, 0.02f}, {0.05f, -0.03f, 0.14f}, 0.0035f);  // small: finer cells
      drop_hidden(m);
      each_vertex(m, [&](MeshVertex& v) { wear_onto_skin(v, -0.004f, stroke(v.position)); });
      b.add(m);
      break;
    }
    case Beard::Moustache: {
      std::vector<Vec2> line;
      std::vector<float> radii;
      for (int i = 0; i <= 12; ++i) {
        const float t = static_cast<float>(i) / 12, x = -0.031f + 0.062f * t;
        line.emplace_back(x, -0.037f - 0.011f * (x / 0.031f) * (x / 0.031f));
        radii.push_back(0.0025f + 0.0035f * std::sin(kPi * t));
      }
      const std::size_t from = b.mark();
      b.tube(on_face(line, 0.003f), radii, MeshBuilder::kMaterial, 8, 0.8f);
      MeshData m = b.finish();
      for (std::size_t k = from; k < m.vertices.size(); ++k)
        wear_onto_skin(m.vertices[k], -0.004f, stroke(m.vertices[k].position));
      return m;
    }
  }
  return b.finish();
}

MeshData CharacterMeshes::mask(Mask kind) {
  MeshBuilder b;
  const Paint black = MeshBuilder::fixed(0.08f, 0.07f, 0.07f);
  auto face = [](const Vec3& p) {
    const float d = HeadShape::distance(p);
    float m = std::max(d - 0.011f, -(d + 0.002f));
    m = sdf::common(m, std::max({0.018f - p.z, p.y - 0.088f, -0.105f - p.y}), 0.02f);
    // Eye holes, so the customer's own eyes look out.
    const Vec3 e{std::abs(p.x), p.y, p.z};
    return sdf::cut(m, sdf::sphere(e, HeadShape::kRightEye, 0.021f), 0.003f);
  };
  SurfaceNets::Field field;
  std::function<Paint(const Vec3&)> paint;
  switch (kind) {
    case Mask::Cat:
      field = [&](const Vec3& p) {
        const Vec3 e{std::abs(p.x), p.y, (p.z - 0.03f) * 2.2f + 0.03f};  // ears flattened front to back
        float d = face(p);
        d = sdf::blend(d, sdf::capsule(e, {0.055f, 0.082f, 0.03f}, {0.078f, 0.15f, 0.03f}, 0.026f, 0.003f),
                       0.008f);
        d = sdf::blend(d, sdf::ellipsoid(p, {0, -0.036f, 0.112f}, {0.034f, 0.021f, 0.02f}), 0.01f);  // muzzle
        return d;
      };
      paint = [](const Vec3& p) {
        const Vec3 e{std::abs(p.x), p.y, p.z};
        Paint c = MeshBuilder::kMaterial;
        if (p.y > 0.045f)
          c = over(c, MeshBuilder::tint(0.72f, 0.62f, 0.55f), sdf::smooth(0.3f, 0.8f, std::sin(p.x * 260)));
        c = over(c, MeshBuilder::fixed(0.98f, 0.7f, 0.74f),  // inside the ears
                 p.z > 0.035f ? inside(sdf::capsule(e, {0.057f, 0.09f, 0.04f}, {0.075f, 0.14f, 0.04f}, 0.014f,
                                                    0.002f) -
                                       0.004f)
                              : 0);
        c = over(c, MeshBuilder::fixed(0.98f, 0.95f, 0.9f),  // a white muzzle
                 inside(glm::length((p - Vec3(0, -0.042f, 0.12f)) / Vec3(1.2f, 1, 1)) - 0.03f));
        c = over(c, MeshBuilder::fixed(0.9f, 0.42f, 0.52f),  // the nose
                 inside(glm::length((p - Vec3(0, -0.022f, 0.128f)) / Vec3(1.4f, 1, 1)) - 0.011f));
        return c;
      };
      break;
    case Mask::Dog:
      field = [&](const Vec3& p) {
        float d = face(p);
        d = sdf::blend(d, sdf::ellipsoid(p, {0, -0.038f, 0.118f}, {0.036f, 0.028f, 0.036f}),
                       0.012f);  // snout
        const Vec3 e{std::abs(p.x), p.y, p.z};
        const Vec3 q = e - Vec3(0.094f, 0.02f, 0.02f);
        const float c = std::cos(0.35f), s = std::sin(0.35f);
        const Vec3 r{q.x * c - q.y * s, q.x * s + q.y * c, q.z};  // ears hang out and down
        d = sdf::blend(d, sdf::ellipsoid(r, Vec3(0), {0.014f, 0.052f, 0.026f}), 0.01f);
        return d;
      };
      paint = [](const Vec3& p) {
        const Vec3 e{std::abs(p.x), p.y, p.z};
        const Paint dark = MeshBuilder::tint(0.55f, 0.5f, 0.48f);
        Paint c = MeshBuilder::kMaterial;
        c = over(c, dark, sdf::smooth(0.08f, 0.09f, e.x));  // darker ears
        c = over(c, MeshBuilder::tint(1.2f, 1.15f, 1.05f),  // a paler snout
                 inside(glm::length((p - Vec3(0, -0.04f, 0.13f)) / Vec3(1, 1.2f, 1)) - 0.03f));
        c = over(
            c, dark,
            inside(glm::length((p - Vec3(0.034f, 0.018f, 0.1f)) / Vec3(1, 0.8f, 1)) - 0.03f));  // one eye
        c = over(c, MeshBuilder::fixed(0.07f, 0.06f, 0.06f),
                 inside(glm::length(p - Vec3(0, -0.024f, 0.152f)) - 0.016f));
        return c;
      };
      break;
    case Mask::Panda:
      field = [&](const Vec3& p) {
        float d = face(p);
        const Vec3 e{std::abs(p.x), p.y, p.z};
        d = sdf::blend(d, sdf::sphere(e, {0.07f, 0.09f, 0.02f}, 0.027f), 0.008f);  // round ears
        d = sdf::blend(d, sdf::ellipsoid(p, {0, -0.035f, 0.11f}, {0.03f, 0.02f, 0.018f}), 0.01f);
        return d;
      };
      paint = [black](const Vec3& p) {
        const Vec3 e{std::abs(p.x), p.y, p.z};
        Paint c = MeshBuilder::kMaterial;
        c = over(c, black,
                 e.y > 0.07f ? inside(glm::length(e - Vec3(0.07f, 0.09f, 0.02f)) - 0.036f) : 0);  // ears
        // Eye patches leaning outwards and down.
        const Vec2 q{e.x - 0.036f, e.y - 0.008f};
        const float cs = std::cos(-0.5f), sn = std::sin(-0.5f);
        const Vec2 r{q.x * cs - q.y * sn, q.x * sn + q.y * cs};
        c = over(c, black, p.z > 0.05f ? inside((glm::length(r / Vec2(0.027f, 0.019f)) - 1) * 0.019f) : 0);
        c = over(c, black,
                 inside(glm::length((p - Vec3(0, -0.025f, 0.125f)) / Vec3(1.3f, 1, 1)) - 0.01f));  // nose
        return c;
      };
      break;
  }
  MeshData m = nets(field, {-0.14f, -0.13f, -0.02f}, {0.14f, 0.17f, 0.17f}, 0.006f);
  drop_hidden(m);
  each_vertex(m, [&](MeshVertex& v) { v.paint = paint(v.position); });
  b.add(m);
  if (kind == Mask::Cat)
    for (const float side : {-1.0f, 1.0f})
      for (int i = 0; i < 3; ++i) {
        const float y = -0.034f - 0.006f * static_cast<float>(i);
        const Vec3 from{side * 0.02f, y, 0.128f},
            to{side * 0.085f, y + 0.008f * static_cast<float>(1 - i), 0.11f};
        b.tube({from, (from + to) * 0.5f + Vec3(0, 0.002f, 0.004f), to}, {0.0011f, 0.0009f, 0.0006f},
               MeshBuilder::fixed(0.15f, 0.12f, 0.1f), 5);
      }
  return b.finish();
}

MeshData CharacterMeshes::glasses(Glasses kind, bool lenses) {
  MeshBuilder b;
  const float z = 0.117f;  // the plane of the rims, in front of the eyes
  // Each rim as a closed curve about its eye, in (x, y) offsets; the right one is the mirror of the left.
  auto rim = [&](float side) {
    std::vector<Vec2> curve;
    const int n = kind == Glasses::Star ? 10 : 28;
    for (int i = 0; i < n; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n) + kPi / 2;
      float rx = 0.021f, ry = 0.017f;
      Vec2 offset{0, 0};
      if (kind == Glasses::Aviator) {
        const float low = std::max(0.0f, -std::sin(a));
        rx = 0.023f * (1 + 0.15f * low);
        ry = 0.018f * (1 + 0.55f * low);
        offset = {side * 0.004f * low, -0.001f};
      } else if (kind == Glasses::Star) {
        rx = ry = i % 2 ? 0.012f : 0.027f;
      }
      curve.push_back(Vec2(side * 0.034f, HeadShape::kLeftEye.y) + offset +
                      Vec2(std::cos(a) * rx, std::sin(a) * ry));
    }
    return curve;
  };
  for (const float side : {-1.0f, 1.0f}) {
    const std::vector<Vec2> curve = rim(side);
    if (lenses) {
      // A thin pane in the rim; the extrusion's thickness runs along y, turned to face forward below.
      std::vector<Vec2> pane;
      for (const Vec2& p : curve) pane.emplace_back(p.x, -p.y);
      const std::size_t from = b.mark();
      b.extrude(pane, z - 0.0008f, z + 0.0008f, MeshBuilder::kMaterial);
      b.transform(from, glm::rotate(engine::Mat4(1.0f), kPi / 2, Vec3(1, 0, 0)));
      continue;
    }
    std::vector<Vec3> loop;
    for (const Vec2& p : curve) loop.emplace_back(p.x, p.y, z);
    loop.push_back(loop.front());
    b.tube(loop, std::vector<float>(loop.size(), 0.0021f), MeshBuilder::kMaterial, 6, 1, Vec3(0, 0, 1));
    // The temple from the outer edge of the rim back along the side of the head to behind the ear.
    std::vector<Vec3> temple;
    const float y = HeadShape::kLeftEye.y + 0.004f;
    for (int i = 0; i <= 10; ++i) {
      const float zz = z - 0.002f - 0.125f * static_cast<float>(i) / 10;
      float x = 0.056f;
      while (x < 0.13f && HeadShape::distance({x, y, zz}) < 0.004f) x += 0.001f;
      temple.emplace_back(side * std::max(x, 0.056f), y, zz);
    }
    temple.emplace_back(side * (temple.back().x * side - 0.004f), y - 0.022f, -0.03f);  // down behind the ear
    b.tube(temple, std::vector<float>(temple.size(), 0.0018f), MeshBuilder::kMaterial, 6, 1.3f);
  }
  if (!lenses) {
    // The bridge over the nose, and a straight top bar for aviators.
    std::vector<Vec3> bridge;
    for (int i = 0; i <= 6; ++i) {
      const float t = static_cast<float>(i) / 6, x = -0.014f + 0.028f * t;
      bridge.emplace_back(x, HeadShape::kLeftEye.y + 0.003f + 0.004f * std::sin(kPi * t), z + 0.001f);
    }
    b.tube(bridge, std::vector<float>(bridge.size(), 0.0019f), MeshBuilder::kMaterial, 6);
    if (kind == Glasses::Aviator)
      b.tube({{-0.02f, HeadShape::kLeftEye.y + 0.017f, z}, {0.02f, HeadShape::kLeftEye.y + 0.017f, z}},
             {0.0015f, 0.0015f}, MeshBuilder::kMaterial, 6);
  }
  return b.finish();
}

MeshData CharacterMeshes::torso() {
  auto field = [](const Vec3& p) {
    float d = sdf::ellipsoid(p, {0, 0.02f, 0}, {0.155f, 0.25f, 0.11f});
    d = sdf::blend(d, sdf::capsule(p, {-0.13f, 0.205f, 0}, {0.13f, 0.205f, 0}, 0.065f, 0.065f), 0.05f);
    d = sdf::blend(d, sdf::ellipsoid(p, {0, -0.2f, 0}, {0.15f, 0.1f, 0.1f}), 0.05f);
    return d;
  };
  MeshData m = nets(field, {-0.22f, -0.31f, -0.13f}, {0.22f, 0.3f, 0.13f}, 0.01f);
  each_vertex(m, [](MeshVertex& v) {
    const Vec3& p = v.position;
    // The collar round the neck and a button placket down the front, a shade darker, fading in softly
    // (colours are per vertex, so a hard edge would show the mesh's steps).
    const float collar = sdf::smooth(0.2f, 0.25f, p.y) * (1 - sdf::smooth(0.06f, 0.1f, std::abs(p.x)));
    const float placket = (1 - sdf::smooth(0.004f, 0.014f, std::abs(p.x))) * sdf::smooth(0.06f, 0.09f, p.z);
    const float k = 1 - 0.22f * std::max(collar, 0.6f * placket);
    v.paint = MeshBuilder::tint(k, k, k);
  });
  MeshBuilder b;
  b.add(m);
  for (int i = 0; i < 4; ++i) {
    // Buttons down the front of the chest.
    const float y = 0.18f - 0.1f * static_cast<float>(i);
    float z = 0.2f;
    while (z > 0 && field({0, y, z}) > 0) z -= 0.001f;
    b.ellipsoid({0, y, z + 0.001f}, {0.006f, 0.006f, 0.003f}, MeshBuilder::fixed(0.95f, 0.94f, 0.9f), 8, 5);
  }
  return b.finish();
}

MeshData CharacterMeshes::hand() {
  return nets(
      [](const Vec3& p) {
        float d = sdf::rounded_box(p, {0, 0.0f, 0}, {0.032f, 0.045f, 0.014f}, 0.012f);
        d = sdf::blend(d, sdf::capsule(p, {-0.03f, 0.012f, 0.006f}, {-0.045f, -0.02f, 0.012f}, 0.01f, 0.008f),
                       0.008f);
        return d;
      },
      {-0.07f, -0.06f, -0.03f}, {0.05f, 0.06f, 0.04f}, 0.005f);
}

MeshData CharacterMeshes::shoe() {
  MeshData m = nets(
      [](const Vec3& p) {
        float d = sdf::rounded_box(p, {0, 0, 0}, {0.062f, 0.03f, 0.125f}, 0.028f);
        d = sdf::blend(d, sdf::ellipsoid(p, {0, 0.01f, -0.06f}, {0.055f, 0.04f, 0.06f}), 0.02f);
        return std::max(d, -0.035f - p.y);
      },
      {-0.08f, -0.05f, -0.15f}, {0.08f, 0.06f, 0.15f}, 0.009f);
  each_vertex(m, [](MeshVertex& v) {
    if (v.position.y < -0.026f) v.paint = MeshBuilder::fixed(0.12f, 0.1f, 0.09f);  // the sole
  });
  return m;
}

}  // namespace app::media
