// Scene files into staged scenes: a good scene with prefabs, overrides, ids,
// paths and wiring loads as written; broken files are refused with every
// error named by file and path; limits hold on hostile input.
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "../../support/NearVectors.h"
#include "LoaderTestClasses.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"

namespace loader_test {
namespace {

using engine::expect_near;
using engine::SceneLoader;
using engine::SceneLoadResult;
using engine::SceneObject;
using engine::StagedScene;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Ends each line with a newline, so an empty list gives an empty string. The tests stream the
// result into failure messages and search it for text when the exact list of errors does not
// matter.
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

/// The staged object at a path of names from the scene's roots, or nullptr.
SceneObject* find(const StagedScene& scene, std::string_view path) {
  // Null means that no name has matched yet, which is how the loop below knows to search the roots
  // instead of some object's children.
  SceneObject* current = nullptr;
  // Drops the leading slash without looking at it, so a path must have at least one character.
  // "/Bench/Customer" becomes "Bench/Customer" and is read as "Bench", then "Customer"; with the
  // slash kept, the first part would be an empty name. For "/" alone no part is read and the
  // result is nullptr.
  std::stringstream parts{std::string(path.substr(1))};
  for (std::string part; std::getline(parts, part, '/');) {
    SceneObject* next = nullptr;
    if (!current) {
      // The list holds children as well as roots, so the parent has to be checked: without that,
      // "/Seat" could match a seat deep inside a bench. Of several roots with one name, the
      // earliest in the list is taken.
      for (const auto& o : scene.objects)
        if (!o->parent() && o->name() == part) {
          next = o.get();
          break;
        }
    } else {
      next = current->find_child(part);
    }
    // Stopping here matters. If a missing name only set `current` back to null, the next part
    // would be looked for among the roots again, and "/Gone/Door" would wrongly find the root
    // Door.
    if (!next) return nullptr;
    current = next;
  }
  return current;
}

/// True when some error line holds `expected` right after the directory part of its file name.
bool has_error(const SceneLoadResult& r, const std::string& expected) {
  // The slash ties the match to the start of a file or directory name: "scene.json: objects[0]" is
  // found in "/tmp/x/scene.json: objects[0]..." but not after "my-scene.json". What follows may be
  // left out of `expected`, so a message can be cut short before a part that varies. An error for
  // a text named plainly "x.json" has no slash before the name, so the tests of such texts compare
  // their lines directly.
  for (const std::string& e : r.errors)
    if (e.find("/" + expected) != std::string::npos) return true;
  return false;
}

// ---------------------------------------------------------------- the good scene

class GoodScene : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so a test that changes the scene, as the wiring test
  // does, changes only its own. A fatal failure here keeps the test body from running, which is
  // why the bodies use `result.scene` without a check.
  void SetUp() override {
    result = SceneLoader::load_file(scene_data() / "loader" / "Barbershop.json");
    ASSERT_TRUE(result.ok()) << joined(result.errors);
    ASSERT_TRUE(result.errors.empty());
  }
  // Returns a reference, so a missing object needs something to refer to. The failure is recorded
  // without leaving the test, and `fallback` takes the object's place, so that the checks that
  // follow still run and no null pointer is followed. Two missing paths give the same address, but
  // by then the test has already failed.
  SceneObject& at(std::string_view path) {
    SceneObject* o = find(*result.scene, path);
    if (!o) ADD_FAILURE() << "no object at " << path;
    return o ? *o : fallback;
  }
  template <class T>
  T& component(std::string_view path) {
    // Goes through at(), so a missing object is reported there first, and the lookup then
    // continues on `fallback`. The component returned for a missing one belongs to `fallback`, not
    // to the scene.
    T* c = at(path).get_component<T>();
    if (!c) ADD_FAILURE() << "no component at " << path;
    return c ? *c : *fallback_component<T>();
  }
  template <class T>
  T* fallback_component() {
    // Adds the component on the first request only; later requests for the same class get that one
    // back. `T` must be a registered class, because the registry's answer is dereferenced.
    if (!fallback.get_component<T>()) fallback.add_component(*engine::ClassRegistry::instance().of<T>());
    return fallback.get_component<T>();
  }

  SceneLoadResult result;
  // Lives as long as the fixture object, which is new for each test, so components that
  // fallback_component() adds do not carry over to the next test.
  SceneObject fallback{"(missing)"};
};

// Checks first the order of the list, then sample values of a plain object, a nested object and
// one with a rectangle.
TEST_F(GoodScene, ObjectsCarryTheirValuesAndComeParentsFirst) {
  const StagedScene& scene = *result.scene;
  EXPECT_EQ(scene.name, "Barbershop");
  for (std::size_t i = 0; i < scene.objects.size(); ++i) {
    const SceneObject* parent = scene.objects[i]->parent();
    if (!parent) continue;
    // Finds the parent's place by a linear search. If the parent is not in the list at all, `p`
    // ends at the list's size, which is greater than `i`, so the same comparison fails for an
    // absent parent as for a late one.
    std::size_t p = 0;
    while (p < scene.objects.size() && scene.objects[p].get() != parent) ++p;
    EXPECT_LT(p, i) << scene.objects[i]->path() << " comes before its parent";
  }
  // Door, Bench, 2 x (Customer, Head, Hair, Seat, Cape, Clasp), Bow, Tray, Razor, Mirror, Canvas, PickButton.
  EXPECT_EQ(scene.objects.size(), 20u);

  SceneObject& door = at("/Door");
  expect_near(door.transform().local_position(), {0, 0, 5});
  // The angles and the forward direction look at one rotation from two sides: 90 degrees about y
  // turns the +z axis to (sin 90, 0, cos 90) = (1, 0, 0). The second check would show an error of
  // sign or a mix-up of degrees and radians.
  expect_near(door.transform().local_euler_angles(), {0, 90, 0});
  expect_near(door.transform().forward(), {1, 0, 0});
  EXPECT_EQ(door.layer(), 3);
  EXPECT_EQ(door.tag(), "Untagged");
  EXPECT_TRUE(door.active_self());

  SceneObject& razor = at("/Tray/Razor");
  expect_near(razor.transform().local_position(), {0, 1, 0});
  EXPECT_EQ(component<LoaderTool>("/Tray/Razor").uses, 12);

  const engine::UiRect* rect = at("/Canvas/PickButton").rect();
  // Fatal, because the lines below read through the pointer. An object without a rectangle returns
  // null, as the door does at the end of the test.
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->anchor, engine::UiRect::Anchor::BottomRight);
  EXPECT_EQ(rect->offset, engine::Vec2(-40, -30));
  EXPECT_EQ(rect->size, engine::Vec2(200, 80));
  EXPECT_EQ(door.rect(), nullptr);
}

// The two customers on the bench are instances of one prefab. They differ in tag, active flag,
// position and scale, while layer 5 is found on both.
TEST_F(GoodScene, PrefabInstancesTakeTheInstanceValuesOverTheRoot) {
  SceneObject& plain = at("/Bench/Customer");
  EXPECT_EQ(plain.tag(), "Customer");
  EXPECT_EQ(plain.layer(), 5);
  EXPECT_TRUE(plain.active_self());
  expect_near(plain.transform().local_position(), {-1, 0, 0});
  // Compares addresses, so the parent must be the very object in the scene and not merely one with
  // the same name.
  EXPECT_EQ(plain.parent(), &at("/Bench"));

  SceneObject& regular = at("/Bench/Regular");
  EXPECT_EQ(regular.tag(), "Regular");
  EXPECT_EQ(regular.layer(), 5);
  EXPECT_FALSE(regular.active_self());
  expect_near(regular.transform().local_position(), {1, 0, 0});
  expect_near(regular.transform().local_scale(), {1.1f, 1.1f, 1.1f});
  // The three are Head, Seat and Cape. The Bow that this instance also holds hangs further down,
  // under Head/Wig, and so does not count here.
  EXPECT_EQ(regular.child_count(), 3u);
}

// Both instances carry the same four waypoints. The first leads to the one Door of the scene for
// both, the second and third lead to each instance's own root and own Clasp, and the fourth is
// null. Had ids been resolved once for the prefab and then copied, the second customer would point
// into the first.
TEST_F(GoodScene, IdsInsideAPrefabNameThatInstancesOwnObjects) {
  auto& first = component<LoaderClient>("/Bench/Customer");
  auto& second = component<LoaderClient>("/Bench/Regular");
  EXPECT_EQ(first.seat.get(), &at("/Bench/Customer/Seat"));
  // The null entry keeps its place: the list is four long, and the indexes of the other entries
  // stay as they are.
  EXPECT_THAT(first.waypoints,
              ElementsAre(&at("/Door"), &at("/Bench/Customer"), &at("/Bench/Customer/Cape/Clasp"), nullptr));
  EXPECT_THAT(second.waypoints,
              ElementsAre(&at("/Door"), &at("/Bench/Regular"), &at("/Bench/Regular/Cape/Clasp"), nullptr));
  // An id the prefab does not hold is looked up outward, in the scene.
  EXPECT_EQ(first.favourite_tool.get(), &component<LoaderTool>("/Tray/Razor"));
  // Two instances share this target because the razor stands outside both of them.
  EXPECT_EQ(second.favourite_tool.get(), &component<LoaderTool>("/Tray/Razor"));
}

// The Mirror stands outside both instances, yet its references end deep inside them: in a child
// that one instance added, in the untouched Hair of the other, and in one instance's own Clasp and
// Head.
TEST_F(GoodScene, InstanceIdsAndPathsReachInsideInstances) {
  auto& mirror = component<LoaderClient>("/Mirror");
  EXPECT_THAT(mirror.waypoints,
              ElementsAre(&at("/Bench/Regular/Head/Wig/Bow"), &at("/Bench/Customer/Head/Hair"),
                          &at("/Bench/Regular/Cape/Clasp"), &at("/Bench/Regular/Head")));
  // A component reference takes the component of its class on the object named: here one the instance added.
  EXPECT_EQ(mirror.favourite_tool.get(), &component<LoaderTool>("/Bench/Regular"));
  // The label tells this tool from the razor on the tray, which has the same class.
  EXPECT_EQ(mirror.favourite_tool->label, "comb");
  EXPECT_EQ(mirror.seat.get(), nullptr);
}

// The first customer is the control: each change looked for in the second is also looked for, and
// must be missing, in the first. The seat of the first is checked in
// IdsInsideAPrefabNameThatInstancesOwnObjects, where it is still its own Seat while the second's
// is the Door.
TEST_F(GoodScene, OverridesChangeOnlyTheirOwnInstance) {
  auto& first = component<LoaderClient>("/Bench/Customer");
  auto& second = component<LoaderClient>("/Bench/Regular");
  EXPECT_EQ(second.mood, Mood::Angry);
  EXPECT_EQ(second.patience, 3);
  EXPECT_EQ(second.seat.get(), &at("/Door"));
  EXPECT_EQ(second.shirt, (engine::Colour{0.2f, 0.3f, 0.8f, 1}));
  EXPECT_EQ(first.mood, Mood::Impatient);
  EXPECT_EQ(first.patience, 10);

  // The Wig is the object that is called Hair in the other instance. Its new name is what find()
  // needs here, and the added Bow hangs below it.
  SceneObject& wig = at("/Bench/Regular/Head/Wig");
  ASSERT_EQ(wig.child_count(), 1u);
  EXPECT_EQ(wig.child(0)->name(), "Bow");
  EXPECT_EQ(wig.child(0)->tag(), "Ribbon");
  EXPECT_EQ(at("/Bench/Customer/Head/Hair").child_count(), 0u);
  expect_near(at("/Bench/Regular/Seat").transform().local_position(), {0, 0.6f, 0});
  // The same Seat keeps its height of 0.45 in one instance and has 0.6 in the other, so a change
  // to a child's position stays within its instance.
  expect_near(at("/Bench/Customer/Seat").transform().local_position(), {0, 0.45f, 0});

  ASSERT_NE(at("/Bench/Regular").get_component<LoaderTool>(), nullptr);
  EXPECT_EQ(at("/Bench/Regular").get_component<LoaderTool>()->uses, 2);
  EXPECT_EQ(at("/Bench/Customer").get_component<LoaderTool>(), nullptr);
  // Two, the LoaderClient and the LoaderTool that this instance has in addition: the added
  // component joins those of the prefab and does not replace them.
  EXPECT_EQ(at("/Bench/Regular").components().size(), 2u);
}

TEST_F(GoodScene, MaterialsOfSceneAndPrefabFileAreOwnedOnceAndShared) {
  // A map keeps one entry for a name, while the scene's list would keep a repeat. Both sizes being
  // 3 therefore shows that no name occurs twice: a second Skin would make the list 4 long and
  // leave the map at 3.
  std::map<std::string, const engine::Material*> by_name;
  for (const auto& m : result.scene->materials) by_name[m->name()] = m.get();
  ASSERT_EQ(by_name.size(), 3u);
  ASSERT_EQ(result.scene->materials.size(), 3u);
  // The expected channels are bytes divided by 255: 0xc0 is 192, which gives about 0.753, and 0xc8
  // is 200, which gives about 0.784.
  EXPECT_EQ(by_name["Chrome"]->colour(), (engine::Colour{0xc0 / 255.0f, 0xc0 / 255.0f, 0xc8 / 255.0f, 1}));

  auto& first = component<LoaderClient>("/Bench/Customer");
  auto& second = component<LoaderClient>("/Bench/Regular");
  // Comparing pointers, not colours, is what shows that the material is shared: two separate
  // materials of equal colour would pass a check by value.
  EXPECT_EQ(first.skin.get(), by_name["Skin"]);
  EXPECT_EQ(second.skin.get(), by_name["Skin"]);
  EXPECT_EQ(first.cloth.get(), by_name["Cloth"]);
  EXPECT_EQ(first.skin->colour(), (engine::Colour{1, 0.8f, 0.6f, 1}));
  EXPECT_EQ(first.cloth->colour(), (engine::Colour{0.2f, 0.3f, 0.8f, 1}));
}

TEST_F(GoodScene, StructArraysAndEnumsLoadFieldByField) {
  auto& client = component<LoaderClient>("/Bench/Customer");
  // Fatal, because the lines below index the array.
  ASSERT_EQ(client.styles.size(), 2u);
  EXPECT_EQ(client.styles[0].cut, "fade");
  EXPECT_FLOAT_EQ(client.styles[0].length, 1.5f);
  // Again bytes over 255: 0x20, 0x30 and 0x40 are 32, 48 and 64, about 0.125, 0.188 and 0.251.
  EXPECT_EQ(client.styles[0].colour, (engine::Colour{0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f, 1}));
  EXPECT_EQ(client.styles[1].cut, "crop");
  EXPECT_EQ(client.styles[1].colour, engine::Colour{}) << "a field the data leaves out keeps its default";
  // `served` is registered as state and not as a field, so scene data cannot set it and it keeps
  // its initial value. A case of the broken files below checks that trying to set it is refused.
  EXPECT_FALSE(client.served);
}

// The first wire aims at one customer and the second at the other, with a different operation, so
// that a mix-up of targets or of operations would show in the checks at the end.
TEST_F(GoodScene, WiringRunsTheNamedOperationsOfTheNamedObjects) {
  auto& button = component<LoaderButton>("/Canvas/PickButton");
  EXPECT_FALSE(button.interactable);
  ASSERT_EQ(button.on_press.size(), 2u);
  EXPECT_EQ(button.on_press[0].target.get(), &component<LoaderClient>("/Bench/Customer"));
  EXPECT_EQ(button.on_press[1].target.get(), &component<LoaderClient>("/Bench/Regular"));
  // Runs the list directly. Only the wires are passed, so the button's `interactable`, which is
  // false here, plays no part.
  engine::invoke_all(button.on_press);
  EXPECT_TRUE(component<LoaderClient>("/Bench/Customer").served);
  // Only the first wire runs `serve`, so the second customer must stay unserved.
  EXPECT_FALSE(component<LoaderClient>("/Bench/Regular").served);
  // This customer starts as Angry, by its override, so finding it Impatient shows that `set_mood`
  // ran. The other customer is Impatient from the start and could not show that.
  EXPECT_EQ(component<LoaderClient>("/Bench/Regular").mood, Mood::Impatient);
}

// The other tests look at a staged scene; here the engine takes the scene over and creates its
// objects, which is when on_create() runs. The second half then loads a broken file into the same
// engine.
TEST(SceneLoaderEngine, AnAdoptedSceneIsCreatedWithItsReferencesAlreadyFilled) {
  engine::Engine engine;
  std::vector<std::string> errors;
  ASSERT_TRUE(engine.scenes().load_file_now(scene_data() / "loader" / "Barbershop.json", &errors))
      << joined(errors);
  EXPECT_EQ(engine.scenes().active_scene(), "Barbershop");
  // Kept for the end of the test, where the same address shows that the live object is still
  // there.
  SceneObject* customer = engine.find_path("/Bench/Customer");
  ASSERT_NE(customer, nullptr);
  EXPECT_TRUE(customer->active_in_hierarchy());
  // on_create() copied the seat it saw into `seat_at_create`. If references were filled only after
  // creation, the copy would be null even though `seat` itself looks right by now.
  EXPECT_EQ(customer->get_component<LoaderClient>()->seat_at_create,
            engine.find_path("/Bench/Customer/Seat"));
  EXPECT_FALSE(engine.find_path("/Bench/Regular")->active_in_hierarchy());

  // A broken file leaves the live scene as it was.
  EXPECT_FALSE(engine.scenes().load_file_now(scene_data() / "broken" / "unknown_class.json", &errors));
  EXPECT_THAT(joined(errors), HasSubstr("unknown class 'Razor'"));
  // The pointer must be equal, not just the path found again: a scene that was taken down and
  // built anew after the failed load would also have a "/Bench/Customer".
  EXPECT_EQ(engine.find_path("/Bench/Customer"), customer);
}

// Uses none of the test classes, so it covers fields of the engine's own components: a camera's
// field of view and the boxes of colliders.
TEST(SceneLoaderEngine, TheEngineOnlySceneLoadsWithEngineClasses) {
  const SceneLoadResult r = SceneLoader::load_file(scene_data() / "engine" / "ShopFloor.json");
  ASSERT_TRUE(r.ok()) << joined(r.errors);
  const StagedScene& scene = *r.scene;
  EXPECT_EQ(scene.name, "ShopFloor");
  EXPECT_FLOAT_EQ(find(scene, "/Main Camera")->get_component<engine::Camera>()->field_of_view, 55);
  EXPECT_EQ(find(scene, "/floor")->layer(), 8) << "the name defaults to the id";
  const auto* left_seat = find(scene, "/floor/Chair/Seat")->get_component<engine::BoxCollider>();
  const auto* right_seat = find(scene, "/floor/Chair Right/Seat")->get_component<engine::BoxCollider>();
  ASSERT_NE(left_seat, nullptr);
  ASSERT_NE(right_seat, nullptr);
  expect_near(left_seat->size(), {0.5f, 0.1f, 0.5f});
  // The two chairs have seats of the same name in different sizes, 0.5 and 0.6 wide, so values
  // written for one must not show up in the other.
  expect_near(right_seat->size(), {0.6f, 0.1f, 0.6f});
  expect_near(right_seat->center(), {0, 0.05f, 0});
  EXPECT_EQ(find(scene, "/floor/Chair Right")->tag(), "Spare");
  EXPECT_FALSE(find(scene, "/floor/Lamp")->active_self());
}

// Loads twice. The first text has a third object with a wrong `enabled`, which refuses the whole
// file although its first two objects are good; the second text leaves that object out, so that
// the two good ones can be looked at.
TEST(SceneLoaderEngine, AComponentMayStartSwitchedOffAndAPrefabInstanceMaySwitchItOn) {
  const SceneLoadResult r = SceneLoader::load_text(R"({
    "prefabs": {"Tool": {"name": "Tool", "components": [{"class": "SphereCollider", "enabled": false}]}},
    "objects": [
      {"prefab": "Tool", "id": "off"},
      {"prefab": "Tool", "id": "on", "overrides": {"": {"components": {"SphereCollider": {"enabled": true}}}}},
      {"id": "bad", "components": [{"class": "SphereCollider", "enabled": 1}]}
    ]})",
                                                   "switches.json");
  // The number 1 is not taken as true: the switch accepts only a JSON boolean.
  ASSERT_FALSE(r.ok());
  EXPECT_THAT(joined(r.errors),
              HasSubstr("switches.json: objects[2].components[0].enabled: expected true or false"));
  // The instances now have names of their own. Without them both would be called "Tool" after the
  // prefab's root, and find() would give the first of them for either. The empty override path ""
  // means the root of the instance.
  const SceneLoadResult good = SceneLoader::load_text(R"({
    "prefabs": {"Tool": {"name": "Tool", "components": [{"class": "SphereCollider", "enabled": false}]}},
    "objects": [
      {"prefab": "Tool", "id": "off", "name": "Off"},
      {"prefab": "Tool", "id": "on", "name": "On", "overrides": {"": {"components": {"SphereCollider": {"enabled": true}}}}}
    ]})",
                                                      "switches.json");
  ASSERT_TRUE(good.ok()) << joined(good.errors);
  // This instance says nothing about the switch and so takes the prefab's false; the other one
  // overrides it with true.
  EXPECT_FALSE(find(*good.scene, "/Off")->get_component<engine::SphereCollider>()->enabled());
  EXPECT_TRUE(find(*good.scene, "/On")->get_component<engine::SphereCollider>()->enabled());
}

// ---------------------------------------------------------------- broken files

TEST(SceneLoaderBroken, EveryFixtureIsRefusedNamingFileAndPath) {
  // Each line of the manifest is a file name, a space and the text expected in one of its errors.
  // Blank lines and lines that start with # are skipped.
  std::ifstream manifest(scene_data() / "broken" / "expected-errors.txt");
  int cases = 0;
  for (std::string line; std::getline(manifest, line);) {
    if (line.empty() || line[0] == '#') continue;
    // Splits at the first space, so a file name cannot contain one, while the expected text may
    // contain many.
    const std::size_t space = line.find(' ');
    const std::string file = line.substr(0, space);
    const std::string expected = line.substr(space + 1);
    SCOPED_TRACE(file);
    ++cases;
    const SceneLoadResult r = SceneLoader::load_file(scene_data() / "broken" / file);
    EXPECT_FALSE(r.ok());
    // A refused load gives no scene at all, not one built up to the fault.
    EXPECT_EQ(r.scene, nullptr);
    EXPECT_TRUE(has_error(r, expected)) << "expected '" << expected << "' in\n" << joined(r.errors);
    // Besides the one expected text, every line reported must have a name ending in ".json", then
    // a colon, a space and some message.
    for (const std::string& e : r.errors) EXPECT_THAT(e, ::testing::MatchesRegex(".*\\.json: .+"));
  }
  // A manifest that cannot be opened gives no lines, and the loop would then pass without checking
  // anything. The minimum count turns that into a failure.
  EXPECT_GE(cases, 20) << "the manifest was not read";
}

struct BrokenCase {
  // Also becomes the name of the test, with everything but letters and digits turned into
  // underscores, so two cases must differ in more than punctuation.
  const char* what;
  std::map<std::string, std::string> files;  // "scene.json" is the one loaded
  // Matched by has_error(), so it begins with the file's name relative to the temporary directory
  // and may stop before the end of the message.
  const char* expected;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stand beside
// the struct. Without it, a failing case would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
  *os << c.what;
}

class SceneLoaderBrokenCases : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(SceneLoaderBrokenCases, IsRefusedWithTheFaultNamed) {
  const BrokenCase& c = GetParam();
  TempDir dir;
  // The files of a case go into a fresh directory, which also makes relative prefab names work:
  // "p/P.json" is created together with its subdirectory.
  for (const auto& [name, text] : c.files) dir.write(name, text);
  const SceneLoadResult r = SceneLoader::load_file(dir.path() / "scene.json");
  EXPECT_FALSE(r.ok());
  // Looks for one line among those reported, so a case may cause further errors without failing.
  EXPECT_TRUE(has_error(r, c.expected)) << "expected '" << c.expected << "' in\n" << joined(r.errors);
}

// The ids "chair" and "hair" are local to this prefab, and the cases that use it try to reach them
// from outside or to use one again. It is a std::string so that the raw literals on both sides can
// be joined to it with +.
const std::string kChair =
    R"({"id": "chair", "name": "Chair", "children": [{"id": "hair", "name": "Hair"}]})";

// An error names the file in which the fault is written and the path from the top of that file. In
// the case of the missing reference inside a prefab file, the instance is objects[1] of the scene,
// but the error says "p/P.json: components[0].waypoints[1]". Prefab names are resolved from the
// file that holds them: a/B.json says "A.json" and means a/A.json, which closes the cycle A -> B
// -> A. An override path stands in the error as a quoted key, such as overrides["Hair/"].
INSTANTIATE_TEST_SUITE_P(
    TestClasses, SceneLoaderBrokenCases,
    ::testing::Values(
        BrokenCase{"missing reference",
                   {{"scene.json",
                     R"({"objects": [{"components": [{"class": "LoaderClient", "seat": "razorHand"}]}]})"}},
                   "scene.json: objects[0].components[0].seat: no object 'razorHand'"},
        BrokenCase{
            "a prefab's local id is not visible from outside",
            {{"scene.json", R"({"prefabs": {"Chair": )" + kChair + R"(}, "objects": [{"prefab": "Chair"},
                      {"components": [{"class": "LoaderClient", "seat": "hair"}]}]})"}},
            "scene.json: objects[1].components[0].seat: no object 'hair'"},
        BrokenCase{
            "an instance without an id cannot be reached by id",
            {{"scene.json", R"({"prefabs": {"Chair": )" + kChair + R"(}, "objects": [{"prefab": "Chair"},
                      {"components": [{"class": "LoaderClient", "seat": "chair/hair"}]}]})"}},
            "scene.json: objects[1].components[0].seat: no object 'chair/hair'"},
        BrokenCase{
            "missing reference inside a prefab file's content",
            {{"scene.json", R"({"prefabs": {"P": "p/P.json"}, "objects": [{}, {"prefab": "P"}]})"},
             {"p/P.json", R"({"components": [{"class": "LoaderClient", "waypoints": [null, "nowhere"]}]})"}},
            "p/P.json: components[0].waypoints[1]: no object 'nowhere'"},
        BrokenCase{"a path that leads nowhere",
                   {{"scene.json", R"({"objects": [{"name": "Shop", "components": [
                      {"class": "LoaderClient", "seat": "/Shop/Seat"}]}]})"}},
                   "scene.json: objects[0].components[0].seat: no object '/Shop/Seat'"},
        BrokenCase{
            "an empty reference",
            {{"scene.json", R"({"objects": [{"components": [{"class": "LoaderClient", "seat": ""}]}]})"}},
            "scene.json: objects[0].components[0].seat: an empty reference"},
        BrokenCase{"a component reference to an object without that component",
                   {{"scene.json", R"({"objects": [{"id": "door", "name": "Door"},
                      {"components": [{"class": "LoaderClient", "favourite_tool": "door"}]}]})"}},
                   "scene.json: objects[1].components[0].favourite_tool: object 'Door' has no LoaderTool"},
        BrokenCase{"unknown material",
                   {{"scene.json", R"({"materials": {"Skin": {}}, "objects": [
                      {"components": [{"class": "LoaderClient", "skin": "Velvet"}]}]})"}},
                   "scene.json: objects[0].components[0].skin: unknown material 'Velvet'"},
        BrokenCase{"a material defined twice with different colours",
                   {{"scene.json", R"({"materials": {"Skin": {"colour": [1, 0.8, 0.6]}},
                      "prefabs": {"P": "P.json"}, "objects": [{"prefab": "P"}]})"},
                    {"P.json", R"({"materials": {"Skin": {"colour": [1, 0.7, 0.6]}}, "name": "P"})"}},
                   "P.json: materials.Skin: material 'Skin' is defined twice with different colours"},
        BrokenCase{"a material key that does not exist",
                   {{"scene.json", R"({"materials": {"Skin": {"color": [1, 0.8, 0.6]}}})"}},
                   "scene.json: materials.Skin.color: unknown key 'color'"},
        BrokenCase{
            "a prefab defined twice",
            {{"scene.json",
              R"({"prefabs": {"P": "P.json", "Cape": {"name": "Cape"}}, "objects": [{"prefab": "P"}]})"},
             {"P.json", R"({"prefabs": {"Cape": {"name": "Other Cape"}}, "name": "P"})"}},
            "P.json: prefabs.Cape: prefab 'Cape' is defined twice (first at "},
        BrokenCase{"a cycle through prefab files",
                   {{"scene.json", R"({"prefabs": {"A": "a/A.json"}, "objects": [{"prefab": "A"}]})"},
                    {"a/A.json", R"({"prefabs": {"B": "B.json"}, "children": [{"prefab": "B"}]})"},
                    {"a/B.json", R"({"prefabs": {"A": "A.json"}, "children": [{"prefab": "A"}]})"}},
                   "a/B.json: children[0].prefab: prefab cycle: A -> B -> A"},
        BrokenCase{
            "a prefab file that nothing uses is still checked",
            {{"scene.json", R"({"prefabs": {"Spare": "Spare.json"}, "objects": [{"name": "Floor"}]})"},
             {"Spare.json", R"({"name": "Spare", "children": [{"components": [{"class": "Shaver"}]}]})"}},
            "Spare.json: children[0].components[0].class: unknown class 'Shaver'"},
        BrokenCase{"a prefab whose root is an instance of itself",
                   {{"scene.json", R"({"prefabs": {"Loop": {"prefab": "Loop"}}})"}},
                   "scene.json: prefabs.Loop.prefab: prefab cycle: Loop -> Loop"},
        BrokenCase{"wiring to an operation the class lacks",
                   {{"scene.json", R"({"objects": [{"id": "c", "components": [{"class": "LoaderClient"},
                      {"class": "LoaderButton", "on_press": [{"object": "c", "class": "LoaderClient", "operation": "shave"}]}]}]})"}},
                   "scene.json: objects[0].components[1].on_press[0].operation: LoaderClient has no "
                   "operation 'shave'"},
        BrokenCase{"wiring to an object that does not exist",
                   {{"scene.json", R"({"objects": [{"components": [{"class": "LoaderButton",
                      "on_press": [{"object": "ghost", "class": "LoaderClient", "operation": "serve"}]}]}]})"}},
                   "scene.json: objects[0].components[0].on_press[0].object: no object 'ghost'"},
        BrokenCase{
            "an abstract class",
            {{"scene.json", R"({"objects": [{"components": [{"class": "LoaderAppliance", "power": 1}]}]})"}},
            "scene.json: objects[0].components[0].class: class 'LoaderAppliance' is abstract and cannot be "
            "added"},
        BrokenCase{"a component without a class",
                   {{"scene.json", R"({"objects": [{"components": [{"label": "razor"}]}]})"}},
                   "scene.json: objects[0].components[0].class: a component needs a \"class\" name"},
        BrokenCase{
            "run-time state",
            {{"scene.json", R"({"objects": [{"components": [{"class": "LoaderClient", "served": true}]}]})"}},
            "scene.json: objects[0].components[0].served: LoaderClient.served is run-time state, not scene "
            "data"},
        BrokenCase{"an enumeration value that does not exist",
                   {{"scene.json",
                     R"({"objects": [{"components": [{"class": "LoaderClient", "mood": "Furious"}]}]})"}},
                   "scene.json: objects[0].components[0].mood: expected one of loader_test::Mood (Calm, "
                   "Impatient, Angry)"},
        BrokenCase{"a wrong type inside a struct array",
                   {{"scene.json", R"({"objects": [{"components": [{"class": "LoaderClient",
                      "styles": [{"cut": "fade"}, {"length": "long"}]}]}]})"}},
                   "scene.json: objects[0].components[0].styles[1].length: expected a number"},
        BrokenCase{
            "an override of a field the class lacks",
            {{"scene.json", R"({"prefabs": {"P": {"components": [{"class": "LoaderClient"}]}},
                      "objects": [{"prefab": "P", "overrides": {"": {"components": {"LoaderClient": {"mod": "Calm"}}}}}]})"}},
            R"(scene.json: objects[0].overrides[""].components.LoaderClient.mod: LoaderClient has no field 'mod')"},
        BrokenCase{
            "a wrong type in an override value",
            {{"scene.json", R"({"prefabs": {"P": {"components": [{"class": "LoaderTool"}]}},
                      "objects": [{"prefab": "P", "overrides": {"": {"components": {"LoaderTool": {"uses": 1.5}}}}}]})"}},
            R"(scene.json: objects[0].overrides[""].components.LoaderTool.uses: expected a 32-bit integer)"},
        BrokenCase{
            "a key that an override does not take",
            {{"scene.json",
              R"({"prefabs": {"P": {}}, "objects": [{"prefab": "P", "overrides": {"": {"id": "x"}}}]})"}},
            R"(scene.json: objects[0].overrides[""].id: unknown key 'id')"},
        BrokenCase{"an override path with an empty name",
                   {{"scene.json",
                     R"({"prefabs": {"Chair": )" + kChair +
                         R"(}, "objects": [{"prefab": "Chair", "overrides": {"Hair/": {"tag": "x"}}}]})"}},
                   R"(scene.json: objects[0].overrides["Hair/"]: bad override path 'Hair/': an empty name)"},
        BrokenCase{
            "an added child reusing an id of the prefab",
            {{"scene.json", R"({"prefabs": {"Chair": )" + kChair + R"(}, "objects": [{"prefab": "Chair",
                      "overrides": {"": {"children": [{"id": "hair"}]}}}]})"}},
            R"(scene.json: objects[0].overrides[""].children[0].id: duplicate id 'hair' (first at prefabs.Chair.children[0].id))"},
        BrokenCase{
            "the same id twice inside a prefab",
            {{"scene.json",
              R"({"prefabs": {"P": {"children": [{"id": "x"}, {"id": "x"}]}}, "objects": [{"prefab": "P"}]})"}},
            "scene.json: prefabs.P.children[1].id: duplicate id 'x' (first at prefabs.P.children[0].id)"},
        BrokenCase{
            "children written on an instance",
            {{"scene.json", R"({"prefabs": {"P": {}}, "objects": [{"prefab": "P", "children": []}]})"}},
            "scene.json: objects[0].children: unknown key 'children' for a prefab instance"},
        BrokenCase{"overrides written on a plain object",
                   {{"scene.json", R"({"objects": [{"name": "Chair", "overrides": {}}]})"}},
                   "scene.json: objects[0].overrides: unknown key 'overrides'"},
        BrokenCase{"a negative layer",
                   {{"scene.json", R"({"objects": [{"layer": -1}]})"}},
                   "scene.json: objects[0].layer: expected a layer, an integer from 0 to 31"},
        BrokenCase{"an id with a slash",
                   {{"scene.json", R"({"objects": [{"id": "a/b"}]})"}},
                   "scene.json: objects[0].id: an id cannot contain '/'"},
        BrokenCase{"an id that is not a string",
                   {{"scene.json", R"({"objects": [{"id": 7}]})"}},
                   "scene.json: objects[0].id: expected an id (a non-empty string)"},
        BrokenCase{"a rect key that does not exist",
                   {{"scene.json", R"({"objects": [{"rect": {"anchor": "top", "width": 3}}]})"}},
                   "scene.json: objects[0].rect.width: unknown key 'width'"},
        BrokenCase{
            "an upright placement that is not an object",
            {{"scene.json", R"({"objects": [{"rect": {"upright": [0, 1]}}]})"}},
            "scene.json: objects[0].rect.upright: expected a placement {\"anchor\", \"offset\", \"size\"}"},
        BrokenCase{"an upright placement inside an upright placement",
                   {{"scene.json", R"({"objects": [{"rect": {"upright": {"upright": {}}}}]})"}},
                   "scene.json: objects[0].rect.upright.upright: unknown key 'upright'"},
        BrokenCase{"components that are not an array",
                   {{"scene.json", R"({"objects": [{"components": {"class": "LoaderTool"}}]})"}},
                   "scene.json: objects[0].components: expected an array of components"},
        BrokenCase{"a prefab table entry of the wrong type",
                   {{"scene.json", R"({"prefabs": {"P": 3}})"}},
                   "scene.json: prefabs.P: expected the file name of a prefab or its object"},
        BrokenCase{"a prefab file that is not one object",
                   {{"scene.json", R"({"prefabs": {"P": "P.json"}, "objects": [{"prefab": "P"}]})"},
                    {"P.json", "[]"}},
                   "P.json: expected one object at the top of a prefab file"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names and requires them
      // to be unique within the suite. "a negative layer" becomes "a_negative_layer". The cast to
      // unsigned char is needed because std::isalnum is undefined for negative values, which a
      // plain char may have.
      std::string name;
      for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// Each of the four faults sits in an object of its own and is of a different kind: an unknown
// class, a wrong value, a reference to nothing and an unknown prefab. None may keep the others
// from being reported.
TEST(SceneLoaderErrors, EveryFaultOfAFileIsReportedInOnePass) {
  const SceneLoadResult r = SceneLoader::load_text(R"({
    "objects": [
      {"components": [{"class": "Shaver"}]},
      {"components": [{"class": "LoaderTool", "uses": "many"}]},
      {"components": [{"class": "LoaderClient", "seat": "nobody"}]},
      {"prefab": "Ghost"}
    ]
  })",
                                                   "dir/Multi.json");
  EXPECT_FALSE(r.ok());
  // The list must be complete but may come in any order, so the loader is free to check references
  // after it has built the objects. The name given to load_text appears in front of every error.
  EXPECT_THAT(r.errors, ::testing::UnorderedElementsAre(
                            "dir/Multi.json: objects[0].components[0].class: unknown class 'Shaver'",
                            "dir/Multi.json: objects[3].prefab: unknown prefab 'Ghost'",
                            "dir/Multi.json: objects[1].components[0].uses: expected a 32-bit integer",
                            "dir/Multi.json: objects[2].components[0].seat: no object 'nobody'"));
}

// Guards against one fault being repeated for each use: six lamps and three Tiny instances are
// built from two faulty prefabs, yet only three errors are expected, the third being a fault of
// one instance itself.
TEST(SceneLoaderErrors, AFaultInsideAPrefabIsNamedOnceWhereThePrefabIsWritten) {
  TempDir dir;
  dir.write(
      "p/Lamp.json",
      R"({"name": "Lamp", "children": [{"components": [{"class": "SphereCollider", "radius": "big"}]}]})");
  std::string objects;
  // The lamps take indexes 0 to 5, and the three Tiny instances added next take 6, 7 and 8. The
  // one with the bad layer is therefore objects[7] in the expected error. Each piece ends with a
  // comma, which the Tiny entries rely on.
  for (int i = 0; i < 6; ++i) objects += R"({"prefab": "Lamp"}, )";
  // What is written at an instance belongs to that instance, and is named there.
  objects +=
      R"({"prefab": "Tiny"}, {"prefab": "Tiny", "overrides": {"": {"layer": 99}}}, {"prefab": "Tiny"})";
  // write() returns the path of the new file, which is loaded at once. The lamp's file had to be
  // written before this, because the scene names it.
  const SceneLoadResult r =
      SceneLoader::load_file(dir.write("scene.json", R"({"prefabs": {"Lamp": "p/Lamp.json",
      "Tiny": {"components": [{"class": "Camera", "fov": 60}]}}, "objects": [)" +
                                                         objects + "]}"));
  EXPECT_FALSE(r.ok());
  const std::string lamp = (dir.path() / "p" / "Lamp.json").string();
  const std::string scene = (dir.path() / "scene.json").string();
  // The list is compared whole, so a second report of the lamp's radius would fail the test just
  // as a missing one would.
  EXPECT_THAT(r.errors,
              ::testing::UnorderedElementsAre(
                  lamp + ": children[0].components[0].radius: expected a number",
                  scene + ": prefabs.Tiny.components[0].fov: Camera has no field 'fov'",
                  scene + R"(: objects[7].overrides[""].layer: expected a layer, an integer from 0 to 31)"));
}

TEST(SceneLoaderErrors, BadJsonNamesTheLineAndColumnOfTheFault) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"{\n  \"objects\": [\n    {\"name\": \"a\",}\n  ]\n}", "x.json: bad JSON at line 3, column 18: "},
      {"", "x.json: bad JSON at line 1, column 1: "},
      {"{\"objects\": [{\"position\": [1e999, 0, 0]}]}",
       "x.json: bad JSON at line 1, column 32: number overflow"},
      {"{\"objects\": [\n{\"name\": \"\xff\"}]}", "x.json: bad JSON at line 2, column "},
      {"{\"objects\": []", "x.json: bad JSON at line 1, column 15: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const SceneLoadResult r = SceneLoader::load_text(c.text, "x.json");
    EXPECT_FALSE(r.ok());
    // Reading stops at the first fault of the JSON, so there is one error. The check is fatal
    // because the next line indexes the list.
    ASSERT_EQ(r.errors.size(), 1u);
    // Only the start is compared: apart from the overflow, the cases leave the wording after the
    // position open.
    EXPECT_THAT(r.errors[0], ::testing::StartsWith(c.expected));
  }
}

TEST(SceneLoaderErrors, AFileThatCannotBeReadIsAnErrorThatSaysWhy) {
  TempDir dir;
  const std::filesystem::path fifo = dir.path() / "fifo.json";
  // A FIFO stands for things that exist and are not regular files. Opening one for reading
  // normally blocks until somebody opens it for writing, so a loader that did so would hang this
  // test instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {dir.path() / "missing.json", "no such file"},
      {dir.path(), "a directory, not a file"},
      {fifo, "a FIFO, not a file"},  // never opened in a way that waits for a writer
  };
  for (const auto& [p, why] : cases) {
    const SceneLoadResult r = SceneLoader::load_file(p);
    EXPECT_FALSE(r.ok());
    // The full line is compared, with no path inside the JSON after the file name, since nothing
    // of the file was read.
    EXPECT_THAT(r.errors, ElementsAre(p.string() + ": cannot read the file: " + why));
  }
}

// ---------------------------------------------------------------- small good files

struct GoodCase {
  const char* what;
  // As in BrokenCase, "scene.json" is the file that is loaded and the others are prefab files it
  // leads to.
  std::map<std::string, std::string> files;
  // Returns nothing because the ASSERT macros leave the function they stand in with a plain
  // return. A fatal failure inside a check ends that check and skips its remaining lines.
  std::function<void(const StagedScene&)> check;
};

void PrintTo(const GoodCase& c, std::ostream* os) {
  *os << c.what;
}

class SceneLoaderGoodCases : public ::testing::TestWithParam<GoodCase> {};

TEST_P(SceneLoaderGoodCases, LoadsAsDescribed) {
  const GoodCase& c = GetParam();
  TempDir dir;
  for (const auto& [name, text] : c.files) dir.write(name, text);
  const SceneLoadResult r = SceneLoader::load_file(dir.path() / "scene.json");
  // Fatal, since a refused load has no scene to hand to the check.
  ASSERT_TRUE(r.ok()) << joined(r.errors);
  c.check(*r.scene);
}

// Each case pins one rule of the format with the smallest scene that shows it. In the case of one
// id used in several places, the count of 5 is the scene's own "x" plus two instances of two
// objects each: 1 + 2 + 2.
INSTANTIATE_TEST_SUITE_P(
    Rules, SceneLoaderGoodCases,
    ::testing::Values(
        GoodCase{"an empty scene",
                 {{"scene.json", "{}"}},
                 [](const StagedScene& s) {
                   // Neither the list of objects nor the scene's name has to be written.
                   EXPECT_TRUE(s.objects.empty());
                   // The name comes from the file's name without its extension: scene.json gives
                   // "scene".
                   EXPECT_EQ(s.name, "scene");
                 }},
        GoodCase{"names default to the id, else Object",
                 {{"scene.json", R"({"objects": [{"id": "lamp"}, {}, {"id": "x", "name": "Named"}]})"}},
                 [](const StagedScene& s) {
                   // Fatal, because the lines below index the list.
                   ASSERT_EQ(s.objects.size(), 3u);
                   EXPECT_EQ(s.objects[0]->name(), "lamp");
                   EXPECT_EQ(s.objects[1]->name(), "Object");
                   EXPECT_EQ(s.objects[2]->name(), "Named");
                   EXPECT_EQ(s.objects[1]->tag(), "Untagged");
                 }},
        GoodCase{"an instance is named by the prefab root's name, else by its own id",
                 {{"scene.json", R"({"prefabs": {"Named": {"name": "Chair"}, "Bare": {"id": "bare"}},
                    "objects": [{"prefab": "Named", "id": "c0"}, {"prefab": "Bare", "id": "b0"}, {"prefab": "Bare"}]})"}},
                 [](const StagedScene& s) {
                   // The three instances show the order of preference when an instance has no name
                   // of its own: the name of the prefab's root ("Chair", although the instance has
                   // the id "c0"), then the instance's id ("b0"), then the id of the prefab's root
                   // ("bare").
                   ASSERT_EQ(s.objects.size(), 3u);
                   EXPECT_EQ(s.objects[0]->name(), "Chair");
                   EXPECT_EQ(s.objects[1]->name(), "b0");
                   EXPECT_EQ(s.objects[2]->name(), "bare");
                 }},
        GoodCase{
            "an id inside a prefab shadows the same id of the scene",
            {{"scene.json", R"({"prefabs": {"P": {"components": [{"class": "LoaderClient", "seat": "seat"}],
                    "children": [{"id": "seat", "name": "Inner"}]}},
                    "objects": [{"id": "seat", "name": "Outer"}, {"prefab": "P"},
                      {"components": [{"class": "LoaderClient", "seat": "seat"}]}]})"}},
            [](const StagedScene& s) {
              // Neither the instance of P nor the last object has a name or an id, so both are
              // called "Object". find() takes the first of them, which is the instance.
              EXPECT_EQ(find(s, "/Object")->get_component<LoaderClient>()->seat.get(),
                        find(s, "/Object/Inner"));
              // Taken from the end of the list because its path "/Object" would lead to the
              // instance instead. The id "seat" inside the prefab is not visible here, so the same
              // word means the outer seat.
              EXPECT_EQ(s.objects.back()->get_component<LoaderClient>()->seat.get(), find(s, "/Outer"));
            }},
        GoodCase{"the same id in two instances and in the scene is no clash",
                 {{"scene.json", R"({"prefabs": {"P": {"id": "root", "children": [{"id": "x"}]}},
                    "objects": [{"id": "x"}, {"prefab": "P", "id": "a"}, {"prefab": "P", "id": "b"}]})"}},
                 [](const StagedScene& s) { EXPECT_EQ(s.objects.size(), 5u); }},
        GoodCase{
            "a prefab file names prefab files relative to itself, and one file named twice is one prefab",
            {{"scene.json", R"({"prefabs": {"Chair": "p/Chair.json", "Leg": "p/parts/Leg.json"},
                    "objects": [{"prefab": "Chair"}, {"prefab": "Leg", "name": "Spare Leg"}]})"},
             {"p/Chair.json", R"({"prefabs": {"Leg": "parts/Leg.json"}, "name": "Chair",
                    "children": [{"prefab": "Leg"}, {"prefab": "Leg", "position": [1, 0, 0]}]})"},
             {"p/parts/Leg.json", R"({"name": "Leg", "components": [{"class": "LoaderTool", "uses": 4}]})"}},
            [](const StagedScene& s) {
              // The chair's file says "parts/Leg.json" and the scene says "p/parts/Leg.json"; read
              // from their own directories, both mean one file. If they counted as two prefabs,
              // the name "Leg" would be defined twice, which the broken cases above show to be
              // refused.
              const SceneObject* chair = find(s, "/Chair");
              ASSERT_NE(chair, nullptr);
              ASSERT_EQ(chair->child_count(), 2u);
              // The second leg is checked because it gives a position of its own, and its
              // component from the leg's file must still be complete.
              EXPECT_EQ(chair->child(1)->get_component<LoaderTool>()->uses, 4);
              expect_near(chair->child(1)->transform().local_position(), {1, 0, 0});
              EXPECT_NE(find(s, "/Spare Leg"), nullptr);
            }},
        GoodCase{"a prefab built on a prefab, overridden at each level",
                 {{"scene.json", R"({"prefabs": {
                      "Tool": {"components": [{"class": "LoaderTool", "label": "plain", "uses": 1}]},
                      "Razor": {"prefab": "Tool", "name": "Razor", "overrides": {"": {"components": {"LoaderTool": {"label": "razor"}}}}}},
                    "objects": [{"prefab": "Razor", "overrides": {"": {"components": {"LoaderTool": {"uses": 9}}}}}]})"}},
                 [](const StagedScene& s) {
                   // One object, not one inside another: the root of Razor is the root of Tool
                   // with changes laid over it.
                   ASSERT_EQ(s.objects.size(), 1u);
                   const auto* tool = s.objects[0]->get_component<LoaderTool>();
                   EXPECT_EQ(s.objects[0]->name(), "Razor");
                   // The label goes from "plain" to "razor" in the middle prefab, and the uses go
                   // from 1 to 9 in the scene. Both hold at the end because an override changes
                   // only the fields it names, so the later one leaves the label alone.
                   EXPECT_EQ(tool->label, "razor");
                   EXPECT_EQ(tool->uses, 9);
                 }},
        GoodCase{"an override replaces a reference with null, which stays empty",
                 {{"scene.json", R"({"prefabs": {"P": {"components": [{"class": "LoaderClient", "seat": "s",
                      "waypoints": ["s"]}], "children": [{"id": "s"}]}},
                    "objects": [{"prefab": "P", "overrides": {"": {"components": {"LoaderClient": {"seat": null,
                      "waypoints": []}}}}}]})"}},
                 [](const StagedScene& s) {
                   // In the prefab, both fields point to the child "s". Null clears the reference
                   // without an error about a missing object, and the empty array replaces the old
                   // one whole instead of being merged with it.
                   const auto* client = s.objects[0]->get_component<LoaderClient>();
                   EXPECT_EQ(client->seat.get(), nullptr);
                   EXPECT_TRUE(client->waypoints.empty());
                 }},
        GoodCase{"an override reaches the component of its class among several",
                 {{"scene.json",
                   R"({"prefabs": {"P": {"components": [{"class": "LoaderTool"}, {"class": "BoxCollider"},
                      {"class": "SphereCollider"}]}},
                    "objects": [{"prefab": "P", "overrides": {"": {"components": {"SphereCollider": {"trigger": true},
                      "BoxCollider": {"center": [0, 1, 0]}}}}}]})"}},
                 [](const StagedScene& s) {
                   // The overrides name their components by class and in another order than the
                   // prefab lists them, so a match by position would put the trigger on the wrong
                   // collider.
                   EXPECT_TRUE(s.objects[0]->get_component<engine::SphereCollider>()->trigger());
                   EXPECT_FALSE(s.objects[0]->get_component<engine::BoxCollider>()->trigger());
                   expect_near(s.objects[0]->get_component<engine::BoxCollider>()->center(), {0, 1, 0});
                 }},
        GoodCase{
            "every anchor name",
            {{"scene.json", R"({"objects": [{"rect": {"anchor": "top-left"}}, {"rect": {"anchor": "top"}},
                    {"rect": {"anchor": "top-right"}}, {"rect": {"anchor": "left"}}, {"rect": {"anchor": "centre"}},
                    {"rect": {"anchor": "right"}}, {"rect": {"anchor": "bottom-left"}}, {"rect": {"anchor": "bottom"}},
                    {"rect": {"anchor": "bottom-right", "size": [4, 2]}}]})"}},
            [](const StagedScene& s) {
              ASSERT_EQ(s.objects.size(), 9u);
              // The scene writes the anchors row by row, and the values of the enumeration follow
              // the same order: top-left is 0, centre is 4 and bottom-right is 8. Reordering the
              // enumeration breaks this check.
              for (std::size_t i = 0; i < 9; ++i)
                EXPECT_EQ(static_cast<std::size_t>(s.objects[i]->rect()->anchor), i);
              EXPECT_EQ(s.objects[8]->rect()->size, engine::Vec2(4, 2));
              // Only the size was written, so the offset has its default of zero.
              EXPECT_EQ(s.objects[8]->rect()->offset, engine::Vec2(0, 0));
            }},
        GoodCase{"an upright placement, its missing keys the rect's own (written before or after it)",
                 {{"scene.json", R"({"objects": [
                    {"rect": {"anchor": "top", "offset": [0, 10], "size": [40, 20], "upright": {"offset": [5, 60]}}},
                    {"rect": {"upright": {"anchor": "bottom", "size": [30, 30]}, "offset": [1, 2]}},
                    {"rect": {"size": [8, 8]}}]})"}},
                 [](const StagedScene& s) {
                   ASSERT_EQ(s.objects.size(), 3u);
                   // Only the offset is written for the upright placement, so its anchor and size
                   // come from the rectangle around it.
                   const engine::UiRect& a = *s.objects[0]->rect();
                   ASSERT_TRUE(a.upright.has_value());
                   EXPECT_EQ(a.upright->anchor, engine::UiRect::Anchor::Top);
                   EXPECT_EQ(a.upright->offset, engine::Vec2(5, 60));
                   EXPECT_EQ(a.upright->size, engine::Vec2(40, 20));
                   // The upright offset of (5, 60) must not overwrite the rectangle's own.
                   EXPECT_EQ(a.offset, engine::Vec2(0, 10));
                   // Here the upright placement is written before the offset it has to borrow. It
                   // still gets (1, 2), so the missing keys must be filled from the finished
                   // rectangle and not from what has been read so far.
                   const engine::UiRect& b = *s.objects[1]->rect();
                   ASSERT_TRUE(b.upright.has_value());
                   EXPECT_EQ(b.upright->anchor, engine::UiRect::Anchor::Bottom);
                   EXPECT_EQ(b.upright->offset, engine::Vec2(1, 2));
                   EXPECT_EQ(b.upright->size, engine::Vec2(30, 30));
                   // Borrowing goes one way only: the upright anchor is Bottom, but the rectangle,
                   // which names none, keeps its default.
                   EXPECT_EQ(b.anchor, engine::UiRect::Anchor::TopLeft);
                   // Without the key there is no upright placement at all, not one that copies the
                   // rectangle.
                   EXPECT_FALSE(s.objects[2]->rect()->upright.has_value());
                 }}),
    [](const ::testing::TestParamInfo<GoodCase>& info) {
      // Makes a valid test name in the same way as for the broken cases.
      std::string name;
      for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// ---------------------------------------------------------------- limits

std::string repeat(const std::string& s, std::size_t n) {
  std::string out;
  // Reserves the full length at once, since the limit tests ask for up to 200000 repeats.
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// Tries three ways to go deep: objects within objects, arrays within a field's value and arrays at
// the top of the file. Each must end in an ordinary error, where code that recursed once per level
// without a limit could run out of stack.
TEST(SceneLoaderLimits, DeepNestingIsAnErrorNotACrash) {
  // Derived from the limit, so the text stays too deep when the limit is changed.
  const std::size_t levels = engine::SceneBuilder::kMaxDepth + 50;
  const std::string objects =
      "{\"objects\": [" + repeat("{\"children\": [", levels) + repeat("]}", levels) + "]}";
  const SceneLoadResult nested = SceneLoader::load_text(objects, "deep.json");
  EXPECT_FALSE(nested.ok());
  EXPECT_THAT(joined(nested.errors), HasSubstr("objects are nested more than"));

  // Far more levels than the object limit is concerned with: these brackets are plain JSON values,
  // which have to be parsed and freed again whatever the loader makes of them.
  const std::size_t json_levels = 200000;
  const std::string value = "{\"objects\": [{\"components\": [{\"class\": \"LoaderClient\", \"waypoints\": " +
                            repeat("[", json_levels) + repeat("]", json_levels) + "}]}]}";
  const SceneLoadResult deep_value = SceneLoader::load_text(value, "deep.json");
  EXPECT_FALSE(deep_value.ok());
  // One error for 200000 levels: the first element of the list is an array where a reference
  // belongs, and nothing is reported for what lies inside it.
  EXPECT_THAT(deep_value.errors, ElementsAre("deep.json: objects[0].components[0].waypoints[0]: expected an "
                                             "object reference (an id or a path)"));

  const SceneLoadResult deep_top =
      SceneLoader::load_text(repeat("[", json_levels) + repeat("]", json_levels), "deep.json");
  EXPECT_THAT(deep_top.errors, ElementsAre(HasSubstr("expected one object")));
}

TEST(SceneLoaderLimits, PrefabsThatMultiplyBeyondTheObjectLimitAreRefused) {
  // Each level holds ten of the next: 10^7 objects if nothing stopped it.
  std::string prefabs;
  // L0 to L6 each hold ten instances of the next prefab, and L7 is an empty object. One L0
  // therefore means 10 L1, 100 L2 and so on up to 10,000,000 L7, while the text itself holds only
  // 70 references. A limit on the size of the file would not catch this; the objects have to be
  // counted as they multiply.
  for (int level = 0; level < 7; ++level) {
    const std::string next = "{\"prefab\": \"L" + std::to_string(level + 1) + "\"}";
    std::string children = next;
    // Starts at 1 because `children` already holds the first of the ten.
    for (int i = 1; i < 10; ++i) children += ", " + next;
    prefabs += "\"L" + std::to_string(level) + "\": {\"children\": [" + children + "]}, ";
  }
  // Added last and without a comma, since JSON allows none after the final entry. It also ends the
  // chain, so what is refused is the number of objects and not a cycle.
  prefabs += "\"L7\": {}";
  const SceneLoadResult r = SceneLoader::load_text(
      "{\"prefabs\": {" + prefabs + "}, \"objects\": [{\"prefab\": \"L0\"}]}", "many.json");
  EXPECT_FALSE(r.ok());
  // The number is taken from the builder's constant, so the expected text follows a change of the
  // limit.
  EXPECT_THAT(joined(r.errors), HasSubstr("the scene has more than " +
                                          std::to_string(engine::SceneBuilder::kMaxObjects) + " objects"));
}

TEST(SceneLoaderLimits, HugeArraysLoadAndHugeErrorCountsAreCapped) {
  const std::size_t n = 50000;
  // One null plus 49999 more with a comma in front gives exactly 50000 entries and no comma at the
  // end.
  const std::string nulls = "null" + repeat(", null", n - 1);
  const SceneLoadResult big = SceneLoader::load_text(
      "{\"objects\": [{\"components\": [{\"class\": \"LoaderClient\", \"waypoints\": [" + nulls + "]}]}]}",
      "big.json");
  ASSERT_TRUE(big.ok()) << joined(big.errors);
  // Null entries are counted like others, so a long list of them is a valid value and keeps its
  // length.
  EXPECT_EQ(big.scene->objects[0]->get_component<LoaderClient>()->waypoints.size(), n);

  // Must be greater than the cap on lines, or no closing line would be due. Each of these objects
  // causes one error through its unknown key.
  const std::size_t bad = 3000;
  const SceneLoadResult many = SceneLoader::load_text(
      "{\"objects\": [{\"x\": 0}" + repeat(", {\"x\": 0}", bad - 1) + "]}", "bad.json");
  // The extra line is the summary that stands in for the errors left out. With a cap of 100, for
  // instance, there would be 101 lines, the last one speaking of 3000 - 100 = 2900 more.
  ASSERT_EQ(many.errors.size(), engine::LoadErrors::kMaxLines + 1);
  // The lines kept are the earliest ones, so the first fault of the file is still named when the
  // list is cut.
  EXPECT_EQ(many.errors.front(), "bad.json: objects[0].x: unknown key 'x'");
  EXPECT_EQ(many.errors.back(),
            "bad.json: " + std::to_string(bad - engine::LoadErrors::kMaxLines) + " more errors not shown");
}

}  // namespace
}  // namespace loader_test
