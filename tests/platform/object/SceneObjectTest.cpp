// Finding objects and components, and what survives a scene switch.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/object/ClassBuilder.h"
#include "platform/scene/StagedScene.h"

namespace engine {
namespace {

// Marker components serve as the thing to be found, SubMarker as a derived class of it, and Seeker
// as a behaviour that looks one up while being enabled. The tests change activity, parents,
// components or whole scenes, then ask the engine again and compare the answer with the object
// expected. Scenes for a switch are staged by hand and handed over with adopt. Marker counts its
// destructions in a static shared by all tests, so a test that reads the count resets it first.
class Marker : public Component {
 public:
  static void describe(ClassBuilder<Marker>&) {}
  void on_destroy() override { ++destroyed; }
  static inline int destroyed = 0;
};
BARBER_REGISTER(Marker);

class SubMarker : public Marker {
 public:
  static void describe(ClassBuilder<SubMarker>&) {}
};
BARBER_REGISTER(SubMarker);

// Looks up a Marker when enabled, as game behaviours find their partners.
class Seeker : public Component {
 public:
  static void describe(ClassBuilder<Seeker>&) {}
  // Runs while the engine is still bringing the scene to life, so the result shows whether
  // partners placed later can already be found.
  void on_enable() override { found = engine().find_single<Marker>(); }
  Marker* found = nullptr;
};
BARBER_REGISTER(Seeker);

std::unique_ptr<StagedScene> scene_with(const std::string& object_name) {
  auto s = std::make_unique<StagedScene>();
  s->name = "Next";
  auto o = std::make_unique<SceneObject>(object_name);
  // Added by its registered class, since the object does not belong to an engine yet.
  o->add_component(*ClassRegistry::instance().of<Marker>());
  s->objects.push_back(std::move(o));
  return s;
}

TEST(SceneObjectTest, FindSingleSeesOnlyActiveObjects) {
  Engine engine;
  SceneObject& a = engine.create_object("a");
  Marker& m = a.add_component<Marker>();
  EXPECT_EQ(engine.find_single<Marker>(), &m);
  a.set_active(false);
  EXPECT_EQ(engine.find_single<Marker>(), nullptr);
  // find_all counts the Marker on the inactive object too, unlike find_single.
  EXPECT_EQ(engine.find_all(*ClassRegistry::instance().of<Marker>()).size(), 1u);
}

// find_single keeps its last answer, so every step here asks once, changes one thing the answer
// depends on, and asks again. A change that failed to drop the kept answer would return the
// earlier component. While both are active, the one in a, created first, wins.
TEST(SceneObjectTest, FindSingleFollowsEveryChangeItsKeptAnswerDependsOn) {
  Engine engine;
  SceneObject& a = engine.create_object("a");
  Marker& in_a = a.add_component<Marker>();
  SceneObject& b = engine.create_object("b");
  Marker& in_b = b.add_component<Marker>();
  EXPECT_EQ(engine.find_single<Marker>(), &in_a);
  EXPECT_EQ(engine.find_single<Marker>(), &in_a) << "asked again";

  a.set_active(false);
  EXPECT_EQ(engine.find_single<Marker>(), &in_b) << "the first deactivated";
  a.set_active(true);
  EXPECT_EQ(engine.find_single<Marker>(), &in_a) << "and activated again";

  SceneObject& off = engine.create_object("off");
  off.set_active(false);
  // The own flag of a stays on; only its new parent makes it inactive in the hierarchy.
  a.set_parent(&off);
  EXPECT_EQ(engine.find_single<Marker>(), &in_b) << "moved under an inactive parent";
  a.set_parent(nullptr);
  EXPECT_EQ(engine.find_single<Marker>(), &in_a) << "and back to the root";

  engine.destroy(a);
  // Asked before any step: the object itself lives until the end of the frame, but searches
  // already pass over it.
  EXPECT_EQ(engine.find_single<Marker>(), &in_b) << "destroyed: gone at once";
  engine.step(1.0 / 60);
  EXPECT_EQ(engine.find_single<Marker>(), &in_b);

  engine.destroy(b);
  engine.step(1.0 / 60);
  EXPECT_EQ(engine.find_single<Marker>(), nullptr);
  SceneObject& c = engine.create_object("c");
  // Nothing was found just before, so an empty answer may have been kept; adding a component below
  // must replace it.
  EXPECT_EQ(engine.find_single<Marker>(), nullptr);
  SubMarker& sub = c.add_component<SubMarker>();
  EXPECT_EQ(engine.find_single<Marker>(), &sub) << "a component added, of a derived class";
  EXPECT_EQ(engine.find_single<SubMarker>(), &sub);
  SceneObject& d = engine.create_object("d");
  Marker& plain = d.add_component<Marker>();
  c.set_active(false);
  // With sub inactive, the search for the base class moves on to d, while the one for SubMarker
  // has nothing left.
  EXPECT_EQ(engine.find_single<Marker>(), &plain);
  EXPECT_EQ(engine.find_single<SubMarker>(), nullptr) << "a plain Marker is no SubMarker";
}

TEST(SceneObjectTest, FindByNamePrefersActiveObjectsAndFindsInactiveOnes) {
  Engine engine;
  SceneObject& hidden = engine.create_object("scissor0");
  hidden.set_active(false);
  EXPECT_EQ(engine.find_object("scissor0"), &hidden);
  SceneObject& shown = engine.create_object("scissor0");
  // The inactive object was created first and has the same name, so only the preference for active
  // ones can explain this result.
  EXPECT_EQ(engine.find_object("scissor0"), &shown);
  SceneObject& canvas = engine.create_object("Canvas");
  SceneObject& panel = engine.create_object("Panel", &canvas);
  EXPECT_EQ(engine.find_path("/Canvas/Panel"), &panel);
  EXPECT_EQ(engine.find_path("/Canvas/Nope"), nullptr);
  // Paths start at the root with a slash; a bare name is not accepted, even that of a root object.
  EXPECT_EQ(engine.find_path("Canvas"), nullptr);
}

TEST(SceneObjectTest, SceneSwitchReplacesEverythingButSurvivors) {
  Marker::destroyed = 0;
  Engine engine;
  SceneObject& keeper = engine.create_object("ads");
  keeper.add_component<Marker>();
  engine.create_object("keeperChild", &keeper);
  engine.keep_across_loads(keeper);
  SceneObject& old = engine.create_object("old");
  old.add_component<Marker>();
  Ref<SceneObject> old_ref(&old), keeper_ref(&keeper);

  engine.adopt(scene_with("fresh"));
  // The old scene is gone as soon as adopt returns, with no frame stepped.
  EXPECT_FALSE(old_ref);
  EXPECT_TRUE(keeper_ref);
  // Two Markers existed; only the one on old was destroyed, as keeper still holds the other.
  EXPECT_EQ(Marker::destroyed, 1);
  ASSERT_NE(engine.find_object("fresh"), nullptr);
  EXPECT_TRUE(engine.find_object("fresh")->active_in_hierarchy());
  EXPECT_NE(engine.find_object("keeperChild"), nullptr);

  // A second switch shows that keeping lasts beyond one load, while fresh, never marked as kept,
  // is replaced.
  engine.adopt(scene_with("again"));
  EXPECT_EQ(engine.find_object("fresh"), nullptr);
  EXPECT_TRUE(keeper_ref);
}

TEST(SceneObjectTest, ABehaviourEnabledFirstFindsAPartnerLaterInTheScene) {
  Engine engine;
  auto s = std::make_unique<StagedScene>();
  auto seeker = std::make_unique<SceneObject>("seeker");
  // The reference stays valid below: moving the unique_ptr into the scene hands over ownership
  // without moving the object.
  Seeker& c = static_cast<Seeker&>(seeker->add_component(*ClassRegistry::instance().of<Seeker>()));
  s->objects.push_back(std::move(seeker));
  auto marker = std::make_unique<SceneObject>("marker");
  marker->add_component(*ClassRegistry::instance().of<Marker>());
  s->objects.push_back(std::move(marker));
  engine.adopt(std::move(s));
  // The seeker comes first in the scene, so this holds only if all objects are searchable before
  // the first on_enable runs.
  EXPECT_NE(c.found, nullptr);
}

TEST(SceneObjectTest, ChildOutsideTheChildrenIsNull) {
  Engine engine;
  SceneObject& a = engine.create_object("a");
  EXPECT_EQ(a.child(0), nullptr);
  // Converts to the largest std::size_t, where a bounds check written as index + 1 would wrap
  // round to 0.
  EXPECT_EQ(a.child(static_cast<std::size_t>(-1)), nullptr);
}

}  // namespace
}  // namespace engine
