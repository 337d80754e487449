#include "media/ToolMeshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "media/MeshBuilder.h"
#include "media/Sdf.h"
#include "media/SurfaceNets.h"

namespace app::media {

using engine::Mat4;
using engine::Vec2;
using engine::Vec3;
using Paint = MeshBuilder::Paint;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr Paint kSteel = MeshBuilder::fixed(0.8f, 0.82f, 0.85f);
constexpr Paint kChrome = MeshBuilder::fixed(0.86f, 0.87f, 0.9f);
constexpr Paint kDark = MeshBuilder::fixed(0.16f, 0.16f, 0.18f);

// A rounded outline: the half-width at each point along z from `z0` to `z1`, both sides.
std::vector<Vec2> slim(float z0, float z1, int n, float (*half_width)(float t)) {
  std::vector<Vec2> right, left;
  for (int i = 0; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const float z = z0 + (z1 - z0) * t, w = half_width(t);
    right.emplace_back(w, z);
    left.emplace_back(-w, z);
  }
  std::vector<Vec2> out(right.begin(), right.end());
  out.insert(out.end(), left.rbegin(), left.rend());
  return out;
}

// The material's colour, with a paint for the points of a solid where `where` holds.
void paint_where(MeshData& m, const std::function<bool(const Vec3&)>& where, const Paint& paint) {
  for (MeshVertex& v : m.vertices)
    if (where(v.position)) v.paint = paint;
}

}  // namespace

MeshData ToolMeshes::scissor_blade(bool left) {
  MeshBuilder b;
  const float y = 0.0013f;
  // The blade: a straight cutting edge along z from the pivot to the point, a curved back.
  const std::vector<Vec2> blade = {{-0.001f, -0.006f}, {0.0f, 0.004f},   {0.0008f, 0.092f},
                                   {0.0035f, 0.085f},  {0.0065f, 0.06f}, {0.0085f, 0.03f},
                                   {0.009f, 0.006f},   {0.006f, -0.007f}};
  b.extrude(blade, y - 0.0012f, y + 0.0012f, MeshBuilder::kMaterial);
  // The shank crosses behind the pivot to the ring on the other side.
  b.tube({{0.004f, y, -0.004f}, {-0.004f, y, -0.026f}, {-0.012f, y, -0.043f}}, {0.003f, 0.0028f, 0.0028f},
         MeshBuilder::kMaterial, 8, 0.7f);
  b.torus({-0.021f, y, -0.057f}, {0, 1, 0}, 0.0125f, 0.0035f, MeshBuilder::fixed(0.82f, 0.24f, 0.24f), 24, 8);
  if (!left) b.lathe({{0, 0.0045f}, {0.0035f, 0.0045f}, {0.0035f, -0.0045f}, {0, -0.0045f}}, kChrome, 12);
  MeshData m = b.finish();
  if (left) {
    MeshBuilder mirrored;
    mirrored.add(m);
    mirrored.transform(0, glm::scale(Mat4(1.0f), Vec3(-1, -1, 1)));
    return mirrored.finish();
  }
  return m;
}

MeshData ToolMeshes::razor_handle() {
  MeshBuilder b;
  b.extrude(
      slim(-0.065f, 0.06f, 16,
           [](float t) { return 0.0085f * std::pow(std::max(std::sin(kPi * t), 0.0f), 0.35f) + 0.001f; }),
      -0.005f, 0.005f, MeshBuilder::kMaterial);
  return b.finish();
}

MeshData ToolMeshes::razor_blade() {
  MeshBuilder b;
  // From the pivot: a narrow tang, then the blade with its edge on -x and a square point.
  const std::vector<Vec2> blade = {{-0.003f, 0.0f},  {0.004f, 0.0f},    {0.004f, 0.012f},
                                   {0.01f, 0.016f},  {0.0105f, 0.082f}, {0.007f, 0.086f},
                                   {-0.01f, 0.086f}, {-0.0105f, 0.02f}, {-0.003f, 0.013f}};
  b.extrude(blade, -0.0008f, 0.0008f, MeshBuilder::kMaterial);
  // The bright edge.
  b.tube({{-0.0105f, 0, 0.022f}, {-0.0102f, 0, 0.084f}}, {0.0007f, 0.0007f}, kChrome, 5);
  return b.finish();
}

MeshData ToolMeshes::shaver() {
  MeshData m = SurfaceNets::build(
      [](const Vec3& p) {
        const float taper = 1 + 0.12f * std::clamp(p.z / 0.05f, -1.0f, 1.0f);
        const Vec3 q{p.x / taper, p.y, p.z};
        float d = sdf::rounded_box(q, {0, 0, -0.008f}, {0.021f, 0.014f, 0.052f}, 0.012f);
        return sdf::cut(d, std::abs(p.x) - 0.0195f, 0.002f);  // a flat grip down each side
      },
      {-0.03f, -0.02f, -0.065f}, {0.03f, 0.02f, 0.05f}, 0.0025f);
  paint_where(
      m, [](const Vec3& p) { return std::abs(p.x) > 0.0185f && p.z < 0.02f; },
      MeshBuilder::tint(0.55f, 0.55f, 0.6f));
  return m;
}

MeshData ToolMeshes::shaver_head() {
  MeshBuilder b;
  MeshData block = SurfaceNets::build(
      [](const Vec3& p) {
        return sdf::rounded_box(p, {0, 0, -0.004f}, {0.028f, 0.013f, 0.011f}, 0.008f);
      },
      {-0.032f, -0.017f, -0.02f}, {0.032f, 0.017f, 0.012f}, 0.002f);
  b.add(block);
  // Three round foils on the working face, each a dark ring round a bright disc.
  for (int i = 0; i < 3; ++i) {
    const float x = -0.0175f + 0.0175f * static_cast<float>(i);
    const std::size_t from = b.mark();
    b.lathe({{0, 0.004f},
             {0.0055f, 0.004f},
             {0.0068f, 0.003f},
             {0.0075f, 0.0f},
             {0.0075f, -0.002f},
             {0, -0.002f}},
            kChrome, 16, [](float, float v) { return v > 0.3f && v < 0.5f ? kDark : kChrome; });
    b.transform(from, glm::translate(Mat4(1.0f), Vec3(x, 0, 0.007f)) *
                          glm::rotate(Mat4(1.0f), kPi / 2, Vec3(1, 0, 0)));
  }
  return b.finish();
}

MeshData ToolMeshes::comb() {
  std::vector<Vec2> outline = {{-0.015f, -0.085f}, {-0.015f, 0.085f}, {0.013f, 0.085f}};
  const int teeth = 20;
  const float top = 0.081f, bottom = -0.081f, pitch = (top - bottom) / teeth;
  for (int k = 0; k < teeth; ++k) {
    const float z = top - pitch * static_cast<float>(k);
    // A tooth down to z - 0.55 pitch, then the gap back to the spine.
    outline.push_back({0.015f, z});
    outline.push_back({0.015f, z - pitch * 0.55f});
    outline.push_back({-0.004f, z - pitch * 0.6f});
    outline.push_back({-0.004f, z - pitch * 0.95f});
  }
  outline.push_back({0.013f, -0.085f});
  MeshBuilder b;
  b.extrude(outline, -0.0022f, 0.0022f, MeshBuilder::kMaterial);
  return b.finish();
}

MeshData ToolMeshes::spray_can() {
  // Top to bottom: the neck, a chrome shoulder, the coloured body with a white label round it, the rim.
  const std::vector<Vec2> profile = {
      {0, 0.095f},         {0.011f, 0.095f},   {0.013f, 0.09f},     {0.025f, 0.082f},
      {0.031f, 0.071f},    {0.0325f, 0.062f},  {0.0325f, 0.0605f},  {0.0325f, 0.02f},
      {0.0326f, 0.0195f},  {0.0326f, -0.035f}, {0.0325f, -0.0355f}, {0.0325f, -0.084f},
      {0.0315f, -0.0845f}, {0.03f, -0.092f},   {0.025f, -0.095f},   {0, -0.095f}};
  const int last = static_cast<int>(profile.size()) - 1;
  MeshBuilder b;
  b.lathe(profile, MeshBuilder::kMaterial, 24, [&](float, float v) {
    const float y = profile[static_cast<std::size_t>(std::lround(v * static_cast<float>(last)))].y;
    if (y > 0.061f || y < -0.0842f) return kChrome;
    if (y < 0.0198f && y > -0.0352f) return MeshBuilder::fixed(0.96f, 0.96f, 0.94f);
    return MeshBuilder::kMaterial;
  });
  // A stripe of the can's colour across the label.
  const std::size_t from = b.mark();
  b.lathe({{0, 0.0}, {0.0328f, 0.0f}, {0.0328f, -0.012f}, {0, -0.012f}},
          MeshBuilder::tint(0.85f, 0.85f, 0.85f), 24);
  b.transform(from, glm::translate(Mat4(1.0f), Vec3(0, -0.002f, 0)));
  return b.finish();
}

MeshData ToolMeshes::spray_cap() {
  MeshBuilder b;
  b.lathe(
      {{0, 0.022f}, {0.009f, 0.021f}, {0.014f, 0.017f}, {0.0165f, 0.01f}, {0.0165f, -0.015f}, {0, -0.015f}},
      MeshBuilder::kMaterial, 20);
  return b.finish();
}

MeshData ToolMeshes::dryer() {
  MeshBuilder b;
  // The barrel, turned about its own axis and laid along +z: nozzle in front, a grille at the back.
  const std::vector<Vec2> profile = {
      {0, 0.112f},        {0.018f, 0.112f},  {0.021f, 0.111f}, {0.022f, 0.104f},  {0.026f, 0.082f},
      {0.027f, 0.0815f},  {0.035f, 0.056f},  {0.036f, 0.03f},  {0.036f, -0.058f}, {0.034f, -0.072f},
      {0.033f, -0.0725f}, {0.025f, -0.088f}, {0, -0.094f}};
  const int last = static_cast<int>(profile.size()) - 1;
  const std::size_t from = b.mark();
  b.lathe(profile, MeshBuilder::kMaterial, 24, [&](float, float v) {
    const std::size_t k = static_cast<std::size_t>(std::lround(v * static_cast<float>(last)));
    if (k <= 1) return MeshBuilder::fixed(0.08f, 0.08f, 0.09f);   // the outlet
    if (k <= 5) return MeshBuilder::fixed(0.28f, 0.29f, 0.31f);   // the nozzle
    if (k >= 10) return MeshBuilder::fixed(0.32f, 0.33f, 0.35f);  // the grille
    return MeshBuilder::kMaterial;
  });
  b.transform(from, glm::rotate(Mat4(1.0f), kPi / 2, Vec3(1, 0, 0)));
  // The handle, down and a little back, with a switch on its front.
  b.tube({{0, -0.02f, -0.018f}, {0, -0.075f, -0.03f}, {0, -0.125f, -0.042f}}, {0.016f, 0.0155f, 0.015f},
         MeshBuilder::kMaterial, 12, 0.85f, Vec3(1, 0, 0));
  b.ellipsoid({0, -0.05f, -0.011f}, {0.006f, 0.01f, 0.004f}, MeshBuilder::fixed(0.95f, 0.95f, 0.95f), 10, 6);
  return b.finish();
}

MeshData ToolMeshes::clipper() {
  MeshData body = SurfaceNets::build(
      [](const Vec3& p) {
        const float taper = 1 + 0.14f * std::clamp(p.z / 0.06f, -1.0f, 1.0f);
        const Vec3 q{p.x / taper, p.y / (0.9f + 0.1f * taper), p.z};
        float d = sdf::rounded_box(q, {0, 0, -0.004f}, {0.021f, 0.016f, 0.06f}, 0.014f);
        // The steel blade block at the front.
        d = sdf::blend(d, sdf::rounded_box(p, {0, 0.003f, 0.058f}, {0.025f, 0.011f, 0.008f}, 0.003f), 0.002f);
        // The switch on top.
        d = sdf::blend(d, sdf::rounded_box(p, {0, 0.017f, -0.004f}, {0.005f, 0.004f, 0.011f}, 0.003f),
                       0.002f);
        return d;
      },
      {-0.032f, -0.024f, -0.07f}, {0.032f, 0.026f, 0.07f}, 0.0025f);
  paint_where(
      body, [](const Vec3& p) { return p.z > 0.05f; }, kSteel);
  paint_where(
      body,
      [](const Vec3& p) {
        return p.y > 0.0175f && std::abs(p.x) < 0.007f && std::abs(p.z + 0.004f) < 0.013f;
      },
      kChrome);
  paint_where(
      body, [](const Vec3& p) { return p.z < -0.035f && p.y < 0.0f; }, MeshBuilder::tint(0.6f, 0.6f, 0.6f));
  MeshBuilder b;
  b.add(body);
  // Teeth along the cutting edge.
  for (int i = 0; i < 13; ++i) {
    const float x = -0.022f + 0.044f * static_cast<float>(i) / 12;
    b.extrude({{x - 0.0013f, 0.062f}, {x + 0.0013f, 0.062f}, {x + 0.0007f, 0.072f}, {x - 0.0007f, 0.072f}},
              -0.004f, 0.006f, kSteel);
  }
  return b.finish();
}

}  // namespace app::media
