// The generated meshes: every one builds, faces outwards, and what scene data
// names exists; hair and beards wear down onto the skin, not off into the air.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "media/HeadShape.h"
#include "media/MeshLibrary.h"

namespace app::media {
namespace {

using engine::Vec3;

TEST(MeshLibraryTest, EveryMeshBuildsWithTrianglesFacingTheWayItsNormalsDo) {
  const std::vector<std::string_view> names = MeshLibrary::names();
  ASSERT_GE(names.size(), 30u);
  for (std::string_view name : names) {
    SCOPED_TRACE(std::string(name));
    const std::uint16_t id = MeshLibrary::id_of(name);
    ASSERT_NE(id, 0);
    const MeshData& m = MeshLibrary::mesh(id);
    ASSERT_GE(m.indices.size(), 30u);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    Vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : m.vertices) {
      EXPECT_NEAR(glm::length(v.normal), 1, 1e-3f);
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    // Everything is person- or tool-sized, in metres.
    EXPECT_LT(glm::length(hi - lo), 0.9f);
    EXPECT_GT(glm::length(hi - lo), 0.01f);
    int against = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      ASSERT_LT(std::max({m.indices[i], m.indices[i + 1], m.indices[i + 2]}), m.vertices.size());
      const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                       &c = m.vertices[m.indices[i + 2]];
      const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      if (glm::dot(face, a.normal + b.normal + c.normal) < 0) ++against;
    }
    // A few slivers where a thin surface folds sharply may disagree; a part built inside out would not.
    EXPECT_LT(against, static_cast<int>(m.indices.size() / 3 / 25) + 2);
  }
  EXPECT_EQ(MeshLibrary::id_of("no such mesh"), 0);
  EXPECT_EQ(MeshLibrary::id_of(""), 0);
  EXPECT_TRUE(MeshLibrary::mesh(0).indices.empty());
}

TEST(MeshLibraryTest, WornHairAndBeardsEndOnTheSkin) {
  for (std::string_view name : MeshLibrary::names()) {
    const bool beard = name.starts_with("beard");
    if (!beard && !name.starts_with("hair")) continue;
    SCOPED_TRACE(std::string(name));
    const MeshData& m = MeshLibrary::mesh(MeshLibrary::id_of(name));
    int moving = 0;
    for (const MeshVertex& v : m.vertices) {
      if (glm::length(v.worn) < 1e-6f) continue;
      ++moving;
      const float after = HeadShape::distance(v.position + v.worn);
      // A cut leaves stubble on the scalp; a shave takes the beard under the skin.
      if (beard)
        EXPECT_LT(after, 0.0015f);
      else
        EXPECT_LT(after, 0.006f);
      EXPECT_LE(v.worn_from, 0.7f) << "every vertex has gone by the end of the job";
    }
    // Hair already as short as a cut leaves it (a mohawk's shaved sides) stays.
    EXPECT_GT(moving, static_cast<int>(m.vertices.size() / 4)) << "the longer hair wears away";
  }
}

TEST(MeshLibraryTest, EveryMeshTheScenesNameExists) {
  std::vector<std::string> missing;
  int named = 0;
  std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& j,
                                                                            const std::string& file) {
    if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "mesh" && it.value().is_string()) {
          ++named;
          if (MeshLibrary::id_of(it.value().get<std::string>()) == 0)
            missing.push_back(file + ": " + it.value().get<std::string>());
        }
        walk(it.value(), file);
      }
    } else if (j.is_array()) {
      for (const auto& e : j) walk(e, file);
    }
  };
  for (const auto& entry : std::filesystem::recursive_directory_iterator(BARBER_SCENES)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    walk(nlohmann::json::parse(in), entry.path().filename().string());
  }
  EXPECT_GT(named, 40);
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// Seen from above (the player works standing over the chair), the eyes stay under the brow: no part of an
// eye or its lid stands out in front of the brow ridge above it.
TEST(MeshLibraryTest, TheEyesSitBehindTheBrowSeenFromAbove) {
  for (const bool female : {false, true}) {
    SCOPED_TRACE(female ? "head female" : "head");
    const MeshData& head = MeshLibrary::mesh(MeshLibrary::id_of(female ? "head female" : "head"));
    for (const Vec3& eye : {HeadShape::kLeftEye, HeadShape::kRightEye}) {
      float brow = -1;
      for (float y = eye.y + 0.015f; y <= eye.y + 0.045f; y += 0.0025f)
        brow = std::max(brow, HeadShape::front_point(eye.x, y).z);
      float front = -1;
      int counted = 0;
      for (const MeshVertex& v : head.vertices)
        if (glm::length(v.position - eye) < HeadShape::kEyeRadius * 1.2f) {
          front = std::max(front, v.position.z);
          ++counted;
        }
      ASSERT_GT(counted, 50) << "no eye there";
      EXPECT_LT(front, brow - 0.002f) << "the eye bulges out in front of the brow";
    }
  }
}

}  // namespace
}  // namespace app::media
