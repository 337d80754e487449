// A reference to a component class known here only by a forward declaration (FarPartner.h) loads from
// scene data, goes along into a copy of the scene, and is filled by find_partners, as one to a class seen
// whole does.
#include <gtest/gtest.h>

#include <string>

#include "../../support/ScratchDirectory.h"
#include "FarPartner.h"
#include "platform/engine/Engine.h"
#include "platform/object/ClassBuilder.h"
#include "platform/scene/SceneCache.h"

namespace engine::far_test {
namespace {

class FarSeeker : public Component {
 public:
  static void describe(ClassBuilder<FarSeeker>& c) { c.field("partner", &FarSeeker::partner); }
  Ref<FarPartner> partner;
};
BARBER_REGISTER(FarSeeker);

const ComponentReferenceType& far_ref_type() {
  return TypeOf<Ref<FarPartner>>::get();
}

/// The object a reference points at, read through its type: this unit cannot see a FarPartner's object.
SceneObject* target(const Ref<FarPartner>& ref) {
  return far_ref_type().object_of(&ref);
}

SceneObject* named(const StagedScene& s, const std::string& name) {
  for (const auto& o : s.objects)
    if (o->name() == name) return o.get();
  return nullptr;
}

constexpr const char* kScene = R"({"objects": [
  {"id": "far", "name": "Far", "components": [{"class": "FarPartner"}]},
  {"name": "FarSeeker", "components": [{"class": "FarSeeker", "partner": "far"}]}
]})";

class ForwardReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override { SceneCache::instance().clear(); }
  void TearDown() override { SceneCache::instance().clear(); }
  ScratchDirectory dir;
};

TEST_F(ForwardReferenceTest, LoadsAndACopyOfTheScenePointsIntoTheCopy) {
  const std::filesystem::path file = dir / "far.json";
  write_bytes(file, kScene);
  SceneLoadResult first = SceneCache::instance().load(file);
  ASSERT_TRUE(first.ok()) << first.errors.front();
  SceneLoadResult copy = SceneCache::instance().load(file);
  ASSERT_TRUE(copy.ok()) << copy.errors.front();
  for (const StagedScene* s : {first.scene.get(), copy.scene.get()}) {
    const FarSeeker* seeker = named(*s, "FarSeeker")->get_component<FarSeeker>();
    ASSERT_NE(seeker, nullptr);
    EXPECT_EQ(target(seeker->partner), named(*s, "Far"));
  }
  EXPECT_NE(named(*first.scene, "Far"), named(*copy.scene, "Far"));
}

TEST_F(ForwardReferenceTest, AnObjectWithoutOneIsRefusedByTheClassName) {
  const SceneLoadResult r = SceneLoader::load_text(R"({"objects": [
    {"id": "bare", "name": "Bare"},
    {"name": "FarSeeker", "components": [{"class": "FarSeeker", "partner": "bare"}]}
  ]})",
                                                   "bare.json");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.errors.front().find("object 'Bare' has no FarPartner"), std::string::npos) << r.errors.front();
}

TEST_F(ForwardReferenceTest, FindPartnersKeepsTheLiveInstanceAndEmptiesWhenThereIsNone) {
  SceneLoadResult r = SceneLoader::load_text(kScene, "far.json");
  ASSERT_TRUE(r.ok()) << r.errors.front();
  SceneObject* far = named(*r.scene, "Far");
  Engine engine;
  engine.adopt(std::move(r.scene));

  Ref<FarPartner> found;
  engine.find_partners(found);
  EXPECT_EQ(target(found), far);

  far->set_active(false);
  engine.find_partners(found);
  EXPECT_EQ(target(found), nullptr);
}

}  // namespace
}  // namespace engine::far_test
