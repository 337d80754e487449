// The gameplay scene file against what the behaviours index, name and wire:
// a later edit that drops or renames something the game relies on fails here,
// naming what is wrong.
#include <set>

#include "ShopScene.h"
#include "gameplay/BodyColor.h"
#include "gameplay/Customer.h"
#include "gameplay/MouseClick.h"
#include "gameplay/ToolID.h"
#include "gameplay/ToolTrigerSystem.h"
#include "gameplay/handanimations.h"
#include "gameplay/offme.h"
#include "menus/Loadingscene.h"
#include "platform/audio/AudioSource.h"
#include "platform/movement/PathMover.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiAnimation.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace {

using engine::AnimatorParameterKind;
using engine::SceneObject;

// Compares the live gameplay scene with the names, tags, indexes and references that the
// behaviours depend on. The tests reach the scene through the game systems and follow their fields
// to the objects, mostly reading without stepping the engine. ASSERT guards whatever later lines
// dereference or index, while EXPECT lets a run go on and report several mismatches. Each message
// names the field or object, so a failure points to the place in the scene to look at.
class SceneContractTest : public ShopScene {
 protected:
  /// The "Class.Operation(argument)" of every button in the subtree.
  static std::set<std::string> wirings_under(const SceneObject& root) {
    // Press and hold wirings go into one set, so a control may use either. Duplicates collapse,
    // which makes count() on the result 0 or 1. The text holds class, operation and argument, as
    // in "ShaveSystem.PausePanelFun(0)", but not which object is the target; a test that cares
    // about the target must look at the wiring itself.
    std::set<std::string> out;
    for (const engine::UiButton* b : root.get_components_in_children<engine::UiButton>())
      for (const auto* list : {&b->on_press, &b->on_hold})
        for (const engine::Wiring& w : *list) out.insert(w.describe());
    return out;
  }
  // The order of arguments matters: the inner object first, the one expected above it second.
  static bool under(const SceneObject& o, const SceneObject& ancestor) {
    return o.transform().is_descendant_of(ancestor.transform());
  }
  // The walk starts at the object itself, so the Canvas counts as being under the Canvas. Only a
  // root of that name is accepted: Canvas/Panel/Button passes, while Shop/Canvas/Button does not,
  // because that Canvas has a parent.
  static bool under_canvas(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
      if (p->name() == "Canvas" && !p->parent()) return true;
    return false;
  }
};

// Systems are found by class rather than by object name, so the objects that carry them may be
// renamed freely. A second copy fails just as a missing one does.
TEST_F(SceneContractTest, TheSceneHasExactlyOneOfEachGameSystem) {
  for (const char* name : {"ShaveSystem", "RayCastSystem", "ClientSystem", "MissionManager", "SoundSystem"}) {
    const auto* d = engine::ClassRegistry::instance().find(name);
    // A class that is not registered stops here with its name, instead of showing up as a count of
    // zero.
    ASSERT_NE(d, nullptr) << name;
    EXPECT_EQ(engine.find_all(*d).size(), 1u) << "the scene needs exactly one " << name;
  }
  // MoveChair keeps the chair at the controller's own x and y, its z clamped to the limits.
  const engine::Vec3 at = shave().transform().position();
  // The controller's x and y are compared with the chair's because a move writes them to the
  // chair. If the controller stood 0.5 to the side, the first press of a chair button would shift
  // the chair by 0.5 in x.
  const engine::Vec3 chair = shave().Chair->transform().position();
  EXPECT_FLOAT_EQ(at.x, chair.x) << "ShaveSystem's object must stand at the chair's x";
  EXPECT_FLOAT_EQ(at.y, chair.y) << "ShaveSystem's object must stand at the chair's height";
  // A chair that started outside the limits would jump to the nearer one on its first move, since
  // the clamp applies to the whole position and not just to the step.
  EXPECT_GE(chair.z, shave().minHeight);
  EXPECT_LE(chair.z, shave().maxHeight);
  std::vector<std::string> errors;
  // The list has to be read before build_index can find a scene in it, so a failed read ends the
  // test.
  ASSERT_TRUE(engine.scenes().read_build_list(BARBER_SCENES "/build.json", errors));
  EXPECT_GE(engine.scenes().build_index("ShaveGamePlay"), 0) << "build.json must list the gameplay scene";
}

// Most lengths are lower limits, so lists may grow without a change here. Only the two tool arrays
// must match exactly, because one index is used for both.
TEST_F(SceneContractTest, ArraysHaveTheLengthsTheGameIndexes) {
  const MissionManager& m = missions();
  EXPECT_GE(m.LevelOnTutorial.size(), 6u)
      << "MissionManager.LevelOnTutorial: the first mission uses entries 0..5";
  EXPECT_GE(m.LeveltwoTutorial.size(), 5u)
      << "MissionManager.LeveltwoTutorial: entry 4 is hidden at completion";
  EXPECT_GE(m.LevelthreeTutorial.size(), 5u)
      << "MissionManager.LevelthreeTutorial: entry 4 is hidden at completion";
  // The loop below indexes entries 0 to 3, so a shorter list must end the test here.
  ASSERT_GE(m.mission.size(), 4u) << "MissionManager.mission: the three tutorial missions and one more";
  for (int i = 0; i < 4; ++i) {
    // Each of these missions must carry its own position as its ID, so that entry 2 has ID 2.
    // Inserting or reordering missions without renumbering them fails here.
    EXPECT_EQ(m.mission[static_cast<std::size_t>(i)].MissionID, i)
        << "MissionManager.mission[" << i << "].MissionID";
    EXPECT_FALSE(m.mission[static_cast<std::size_t>(i)].MissionObjective.empty())
        << "mission " << i << " objective";
    EXPECT_FALSE(m.mission[static_cast<std::size_t>(i)].picture.empty())
        << "mission " << i << " target picture";
  }
  EXPECT_EQ(shave().PlayerTool.size(), shave().PlayerToolPos.size())
      << "ShaveSystem.PlayerTool and PlayerToolPos are indexed by the same toolid";
  // Only the positions are checked for empty entries here. The entries of PlayerTool are checked
  // through the stand items, which lead to them by toolid.
  for (std::size_t i = 0; i < shave().PlayerToolPos.size(); ++i)
    EXPECT_TRUE(shave().PlayerToolPos[i]) << "ShaveSystem.PlayerToolPos[" << i << "] names no object";
  const auto& clips = sounds().OneTimeClip;
  // Entries 0, 5 and 6 are not in the list and may be empty. The highest index, 8, means that the
  // array needs at least nine entries.
  for (std::size_t i : {1u, 2u, 3u, 4u, 7u, 8u}) {
    ASSERT_LT(i, clips.size()) << "SoundSystem.OneTimeClip needs entry " << i;
    EXPECT_FALSE(clips[i].empty()) << "SoundSystem.OneTimeClip[" << i << "] has no sound";
  }
}

// All three lists pass through the same checks, with the expected start state as data. A new
// prompt added to any of them is covered without further code, but a list whose visible entry
// moves needs its number changed in the table.
TEST_F(SceneContractTest, TutorialPromptsTellThePlayerWhatToDo) {
  struct List {
    const char* field;
    const std::vector<engine::Ref<SceneObject>>* prompts;
    int shown_from_the_start;  // the entry visible during its own mission, or -1
  };
  const MissionManager& m = missions();
  for (const List& list :
       {List{"LevelOnTutorial", &m.LevelOnTutorial, -1}, List{"LeveltwoTutorial", &m.LeveltwoTutorial, 4},
        List{"LevelthreeTutorial", &m.LevelthreeTutorial, 4}}) {
    for (std::size_t i = 0; i < list.prompts->size(); ++i) {
      // Built once for use in all the messages, for example "MissionManager.LeveltwoTutorial[4]".
      const std::string at = std::string("MissionManager.") + list.field + "[" + std::to_string(i) + "]";
      const SceneObject* p = (*list.prompts)[i].get();
      ASSERT_NE(p, nullptr) << at << " names no object";
      const auto* text = p->get_component<engine::UiText>();
      ASSERT_NE(text, nullptr) << at << " (" << p->name() << ") has no UiText telling the player what to do";
      // At least 11 characters are required, which turns away empty texts and short placeholders.
      EXPECT_GT(text->text.size(), 10u) << at << " prompt text: '" << text->text << "'";
      EXPECT_TRUE(under_canvas(*p) && p->rect()) << at << " must be a UI object on the Canvas";
      // The comparison works both ways. With 4 in the table, entry 4 must be active and every
      // other entry inactive; with -1 no index matches, so the whole list must be inactive.
      EXPECT_EQ(p->active_self(), static_cast<int>(i) == list.shown_from_the_start)
          << at << " is " << (p->active_self() ? "shown" : "hidden") << " at the start";
    }
  }
  // The length is checked again because each test runs on its own and cannot count on the one for
  // array lengths having passed.
  ASSERT_GE(m.LevelOnTutorial.size(), 3u);
  EXPECT_NE(m.LevelOnTutorial[2]->get_component<engine::AnimationController>(), nullptr)
      << "MissionManager.LevelOnTutorial[2] is switched on and off through its AnimationController";
}

// Follows each item from the stand to the hand: the name finds the object, its ToolID gives an
// index, and the index leads to the copy the player holds. Masks and glasses leave the loop early,
// and their hand copies are checked after it. The ids gathered on the way show at the end whether
// every hand copy can be reached from the stand.
TEST_F(SceneContractTest, EveryStandItemIsPickableAndHeldByTheRightKindOfHandCopy) {
  const ShaveSystem& s = shave();
  const SceneObject& camera = eye().object();
  // The sets live outside the loop over items because uniqueness and coverage are judged across
  // the whole stand.
  std::set<int> toolids;
  std::set<int> mask_ids, glasses_ids;
  for (const StandItem& item : kStandItems) {
    const std::vector<SceneObject*> found = all_named(item.name);
    const bool accessory = item.tool == ToolUse::animalface || item.tool == ToolUse::glasses;
    ASSERT_FALSE(found.empty()) << "no stand item named '" << item.name << "'";
    if (!accessory) {
      // Masks share a name among themselves, and so do glasses, so several matches are expected
      // for those. A tool is looked up by its name alone and must be the only object that has it.
      EXPECT_EQ(found.size(), 1u) << "more than one object is named '" << item.name << "'";
    }
    for (const SceneObject* o : found) {
      SCOPED_TRACE(o->path());
      EXPECT_EQ(o->tag(), "Pick") << item.name << ": the aim offers Pick only for the tag \"Pick\"";
      EXPECT_EQ(o->layer(), RayCastSystem::kHighlightLayer) << item.name << ": outlined only on layer 6";
      EXPECT_TRUE(o->active_self()) << item.name << " must be on the stand at the start";
      EXPECT_NE(collider_of(*o), nullptr) << item.name << " has no collider for the aim ray";
      EXPECT_NE(o->get_component<engine::Renderer>(), nullptr) << item.name << " has no renderer to outline";
      const auto* id = o->get_component<ToolID>();
      ASSERT_NE(id, nullptr) << item.name << " has no ToolID";
      if (item.tool == ToolUse::animalface) {
        // These range checks do not end the test, because the id is only stored here. The toolid
        // further down is used as an index, so its range checks must.
        EXPECT_GE(id->animalfaceid, 0);
        EXPECT_LT(static_cast<std::size_t>(id->animalfaceid), s.HandAnimalFace.size()) << "animalfaceid";
        mask_ids.insert(id->animalfaceid);
        // An accessory has no working tip, sound or effect to check, so the rest of the loop body
        // is for tools.
        continue;
      }
      if (item.tool == ToolUse::glasses) {
        EXPECT_GE(id->glassesid, 0);
        EXPECT_LT(static_cast<std::size_t>(id->glassesid), s.HandGlasses.size()) << "glassesid";
        glasses_ids.insert(id->glassesid);
        continue;
      }
      ASSERT_GE(id->toolid, 0);
      ASSERT_LT(static_cast<std::size_t>(id->toolid), s.PlayerTool.size())
          << item.name << ": toolid outside PlayerTool";
      // insert() reports false when the value is already there, so two tools with toolid 3 fail at
      // the second one.
      EXPECT_TRUE(toolids.insert(id->toolid).second) << item.name << " shares its toolid " << id->toolid;
      const SceneObject* hand = s.PlayerTool[static_cast<std::size_t>(id->toolid)].get();
      ASSERT_NE(hand, nullptr) << "ShaveSystem.PlayerTool[" << id->toolid << "] names no object";
      const std::string h = "hand copy '" + hand->name() + "' of " + std::string(item.name);
      EXPECT_FALSE(hand->active_self()) << h << " must be hidden until picked";
      EXPECT_TRUE(under(*hand, camera)) << h << " must be held in front of the player's eye";
      EXPECT_NE(hand->get_component<ToolTrigerSystem>(), nullptr) << h << " has no ToolTrigerSystem";
      EXPECT_NE(tip_of(*hand), nullptr) << h << " has no trigger collider at its working tip";
      const auto* sound = hand->get_component<engine::AudioSource>();
      ASSERT_NE(sound, nullptr) << h << " has no working sound";
      EXPECT_TRUE(sound->loop && sound->play_on_enable && !sound->clip().empty())
          << h << ": the working sound loops and plays when switched on";

      // The razor is built differently from the other tools: its controller sits on child 0 and
      // its effect is child 1. For the others the controller is on the hand copy itself and the
      // effect is child 0. Adding or reordering children of a hand copy can therefore break this.
      const bool razor = item.tool == ToolUse::razor;
      const SceneObject* effect = hand->child(razor ? 1 : 0);
      ASSERT_NE(effect, nullptr) << h << " has no effect child " << (razor ? 1 : 0);
      EXPECT_FALSE(effect->active_self()) << h << ": the effect shows only while working";
      // The bool each tool's controller must declare. Tools that match no case, such as the
      // sprays, get a null pointer and skip the controller check.
      const char* flag = item.tool == ToolUse::scissor      ? "scissors"
                         : item.tool == ToolUse::razor      ? "razor"
                         : item.tool == ToolUse::shaverazor ? "shaverazor"
                         : item.tool == ToolUse::comb       ? "comb"
                         : item.tool == ToolUse::cutter     ? "Working"
                                                            : nullptr;
      if (flag) {
        const SceneObject* holder = razor ? hand->child(0) : hand;
        const auto* anim = holder ? holder->get_component<engine::AnimationController>() : nullptr;
        ASSERT_NE(anim, nullptr) << h << " has no controller " << (razor ? "on its first child" : "");
        EXPECT_TRUE(declares(*anim, flag, AnimatorParameterKind::Bool))
            << h << " must declare the bool " << flag;
      }
      if (item.tool == ToolUse::bodyspray || item.tool == ToolUse::hairspray ||
          item.tool == ToolUse::shirtspray) {
        // For a spray the effect found above is child 0, and that same object must hold the
        // particle system.
        const auto* mist = effect->get_component<engine::ParticleSystem>();
        ASSERT_NE(mist, nullptr) << h << ": the first child of a spray is its particle system";
        EXPECT_EQ(effect->tag(), "spray") << h << ": BodyColor takes only particles tagged \"spray\"";
        const auto* can = o->get_component<engine::Renderer>();
        const auto* held = hand->get_component<engine::Renderer>();
        ASSERT_TRUE(can && can->material_for_drawing(0)) << item.name << " has no material of its colour";
        ASSERT_TRUE(held && held->material_for_drawing(0)) << h << " has no material for the can's colour";
        // The mist is compared with the can on the stand, not with the copy in the hand, so
        // changing the colour of a can means changing the start colour of its particles too.
        EXPECT_EQ(mist->start_colour, can->material_for_drawing(0)->colour())
            << h << ": the mist is the can's colour";
      }
    }
  }
  // With every toolid unique and in range, equal sizes prove that no index is left over. Three
  // hand tools need the ids 0, 1 and 2; if the stand offered only 0 and 2, the sizes would be 2
  // and 3.
  EXPECT_EQ(toolids.size(), s.PlayerTool.size()) << "every hand tool has its stand item";
  // Two masks with the same id count once in the set, so a duplicate shows up here as a missing
  // mask.
  EXPECT_EQ(mask_ids.size(), s.HandAnimalFace.size()) << "every hand mask has its mask on the stand";
  EXPECT_EQ(glasses_ids.size(), s.HandGlasses.size())
      << "every pair of hand glasses has its pair on the stand";
  for (const auto* list : {&s.HandAnimalFace, &s.HandGlasses})
    for (const auto& held : *list) {
      ASSERT_TRUE(held) << "a hand mask or glasses entry names no object";
      EXPECT_FALSE(held->active_self()) << held->name() << " must be hidden until picked";
      EXPECT_TRUE(under(*held, camera)) << held->name() << " must be held in front of the player's eye";
    }
  EXPECT_EQ(s.Stand->name(), "stand") << "looking at the glasses stand shows its controls only by this name";
  EXPECT_NE(collider_of(*s.Stand), nullptr) << "the glasses stand needs a collider for the aim ray";
}

// Goes through each customer's looks, materials, animation, walk, worn items and collision zones
// in turn. The name and material sets are shared by all customers, since both kinds must occur and
// no material may occur twice.
TEST_F(SceneContractTest, CustomersAreCompleteAndEachWearsItsOwnMaterials) {
  const std::vector<engine::Ref<SceneObject>>& list = clients().Client;
  ASSERT_GE(list.size(), 4u) << "ClientSystem.Client: at least four customers";
  std::set<std::string> names;
  // Holds the materials of all customers by address. Four customers must bring twelve different
  // ones; if two shared a material, recolouring one customer would recolour the other.
  std::set<const engine::Material*> materials;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const SceneObject* c = list[i].get();
    ASSERT_NE(c, nullptr) << "ClientSystem.Client[" << i << "] names no object";
    // Customers share the names male and female, so the index and path are added to every failure
    // message in this pass.
    SCOPED_TRACE("ClientSystem.Client[" + std::to_string(i) + "] " + c->path());
    names.insert(c->name());
    EXPECT_TRUE(c->name() == "male" || c->name() == "female")
        << "reactions are chosen by the names male and female";
    const auto* look = c->get_component<Customer>();
    ASSERT_NE(look, nullptr) << "no Customer";
    ASSERT_TRUE(look->DefaultHair) << "no DefaultHair";
    EXPECT_GE(look->hair.size(), 3u) << "Customer.hair: at least three other hairstyles";
    for (const auto& h : look->hair) {
      ASSERT_TRUE(h) << "a Customer.hair entry names no object";
      EXPECT_FALSE(h->active_self()) << h->name() << ": other hairstyles start hidden";
      // If the own hair were also in the list of styles, choosing it as a new style would leave
      // the customer looking unchanged.
      EXPECT_NE(h.get(), look->DefaultHair.get()) << "the own hair is not one of the new styles";
    }
    EXPECT_FALSE(look->beard.empty()) << "Customer.beard";
    for (const auto& b : look->beard) EXPECT_TRUE(b && !b->active_self()) << "beards start hidden";
    EXPECT_GE(look->customersprite.size(), 2u) << "Customer.customersprite: at least two target pictures";
    for (const auto& p : look->customersprite) EXPECT_FALSE(p.empty()) << "an empty target picture";

    // Three materials of its own, drawn by its hair, skin and shirt.
    ASSERT_TRUE(look->DefaultHairMat && look->DefaultBodyMat && look->DefaultShirtMat)
        << "a default material is missing";
    for (const engine::Material* m :
         {look->DefaultHairMat.get(), look->DefaultBodyMat.get(), look->DefaultShirtMat.get()})
      EXPECT_TRUE(materials.insert(m).second)
          << "material '" << m->name() << "' is shared with another customer";
    // The own hair, the other styles and the beards are gathered so that one loop covers them all.
    // They must share one material for a change of hair colour to show on whichever piece is
    // visible.
    std::vector<const SceneObject*> hair_pieces{look->DefaultHair.get()};
    for (const auto& h : look->hair) hair_pieces.push_back(h.get());
    for (const auto& b : look->beard) hair_pieces.push_back(b.get());
    // Materials are compared by address, so a second material of the same colour does not pass.
    // Renderers on child objects are included, as a piece may be made of several parts.
    for (const SceneObject* piece : hair_pieces)
      for (const engine::Renderer* r : piece->get_components_in_children<engine::Renderer>())
        EXPECT_EQ(r->material_for_drawing(0), look->DefaultHairMat.get())
            << r->object().path() << " is not drawn in the customer's hair material";

    const auto* anim = c->get_component<engine::AnimationController>();
    ASSERT_NE(anim, nullptr) << "no AnimationController";
    // Bools and states are separate names in the controller and can differ: the flag is "sitman"
    // while the state is "sit". Both lists have to be kept in step with the code that uses them.
    for (const char* b : {"walk", "sitman", "complete"})
      EXPECT_TRUE(declares(*anim, b, AnimatorParameterKind::Bool))
          << "the controller must declare the bool " << b;
    for (const char* st : {"idle", "walk", "sit", "complete", "clap", "punch"})
      EXPECT_TRUE(has_state(*anim, st)) << "the controller must declare the state " << st;

    const auto* walk = c->get_component<engine::PathMover>();
    ASSERT_NE(walk, nullptr) << "no PathMover";
    // Allows speeds from about 0.9 to 1.5.
    EXPECT_NEAR(walk->speed, 1.2f, 0.3f);
    EXPECT_TRUE(walk->face_direction);
    bool reports = false;
    // One matching wiring is enough, and others may stand beside it. The target is compared by
    // address, so a customer copied from another one and still reporting to the original's
    // Customer fails.
    for (const engine::Wiring& w : walk->end_reached)
      reports = reports || (w.target.get() == look && w.operation && w.operation->name == "StatusClient");
    EXPECT_TRUE(reports) << "the end of the walk must call StatusClient on this customer's own Customer";

    // The worn and hand lists are used with the same index, so a mask added to the hand needs its
    // counterpart on every customer.
    ASSERT_EQ(look->animalface.size(), shave().HandAnimalFace.size()) << "one worn mask per hand mask";
    for (std::size_t k = 0; k < look->animalface.size(); ++k) {
      const SceneObject* m = look->animalface[k].get();
      ASSERT_NE(m, nullptr) << "Customer.animalface[" << k << "]";
      const auto* id = m->get_component<ToolID>();
      EXPECT_EQ(m->tag(), "animal") << m->name() << ": a worn mask is picked off by the tag \"animal\"";
      EXPECT_EQ(m->layer(), RayCastSystem::kHighlightLayer) << m->name();
      // The id must equal the position in the list, so that the mask taken off the face and the
      // one in the hand are the same. The mask at index 2 must carry animalfaceid 2.
      EXPECT_TRUE(id && id->animalfaceid == static_cast<int>(k))
          << m->name() << " needs ToolID.animalfaceid " << k;
      EXPECT_NE(collider_of(*m), nullptr) << m->name() << " has no collider for the aim ray";
      EXPECT_NE(m->get_component<engine::Renderer>(), nullptr) << m->name();
      EXPECT_FALSE(m->active_self()) << m->name() << " must start off";
    }
    ASSERT_EQ(look->glasses.size(), shave().HandGlasses.size()) << "one pair worn per pair in the hand";
    for (const auto& g : look->glasses) EXPECT_TRUE(g && !g->active_self()) << "worn glasses start off";

    // These two zones are triggers, which the tools' tips touch. The body below needs a solid
    // collider instead, so a customer carries both sorts.
    EXPECT_NE(zone_of(*c, "Beard"), nullptr) << "no trigger tagged \"Beard\" on the face";
    EXPECT_NE(zone_of(*c, "shirt"), nullptr) << "no trigger tagged \"shirt\" on the torso";
    const auto bodies = c->get_components_in_children<BodyColor>();
    ASSERT_EQ(bodies.size(), 1u) << "one BodyColor, on the part that sprays recolour";
    const SceneObject& body = bodies[0]->object();
    EXPECT_EQ(body.tag(), "Player") << "a punch lands only on the tag \"Player\"";
    const engine::Collider* solid = collider_of(body);
    EXPECT_TRUE(solid && !solid->trigger()) << "particle rays hit only solid colliders";
    const auto* body_renderer = body.get_component<engine::Renderer>();
    EXPECT_TRUE(body_renderer && body_renderer->material_for_drawing(0) == look->DefaultShirtMat.get())
        << "the body BodyColor tints is drawn in the customer's shirt material";
  }
  EXPECT_TRUE(names.count("male") && names.count("female")) << "customers of both kinds";
  ASSERT_TRUE(clients().walktochairpath && clients().ChairPos && clients().seat);
  // Together these two checks form a chain: the seated pose is under the seat, and the seat is
  // under the chair. Moving the chair then carries the customer along; a break at either link
  // would leave the customer behind.
  EXPECT_TRUE(under(*clients().ChairPos, *clients().seat)) << "the seated pose moves with the seat";
  EXPECT_TRUE(under(*clients().seat, *shave().Chair)) << "the seat is the chair's";
}

// Looks at the start state twice, in the live scene and in the file, because going live already
// switches the first customer on.
TEST_F(SceneContractTest, CustomersWaitOutsideUntilCalled) {
  // The engine is live, so Client[0] has been sent in; every other customer is still off.
  ASSERT_FALSE(clients().Client.empty());
  EXPECT_TRUE(clients().Client[0]->active_self()) << "the first customer is sent to the chair at the start";
  for (std::size_t i = 1; i < clients().Client.size(); ++i)
    EXPECT_FALSE(clients().Client[i]->active_self())
        << "ClientSystem.Client[" << i << "] must start inactive";
  // A second copy is loaded and never adopted, so its objects still have the state written in the
  // file. There even Client[0] must be inactive.
  auto staged = engine::SceneLoader::load_file(kSceneFile);
  ASSERT_TRUE(staged.ok());
  int customers = 0;
  for (const auto& o : staged.scene->objects)
    if (o->get_component<Customer>()) {
      ++customers;
      EXPECT_FALSE(o->active_self()) << o->path() << " must be inactive in the scene file";
    }
  // Customers are counted by component and not by name. One that was added to the file but left
  // out of the list would make the count higher than the list's size.
  EXPECT_EQ(customers, static_cast<int>(clients().Client.size()))
      << "every customer is in ClientSystem.Client";
}

// Checks the three action buttons one by one, then whole panels by the operations found anywhere
// beneath them, so buttons can be moved about within a panel. Last come the references the systems
// share and the targets of the button presses.
TEST_F(SceneContractTest, ControlsAreWiredToWhatTheyName) {
  struct Control {
    const char* what;
    SceneObject* object;
    const char* wiring;
    bool shown_at_start;
  };
  ShaveSystem& s = shave();
  for (const Control& c :
       {Control{"ShaveSystem.PickButton", s.PickButton.get(), "RayCastSystem.PickCall", false},
        Control{"ShaveSystem.UseButton", s.UseButton.get(), "ShaveSystem.ToolUseFunction", false},
        Control{"ShaveSystem.ThrowButton", s.ThrowButton.get(), "RayCastSystem.ToolThrow", false}}) {
    ASSERT_NE(c.object, nullptr) << c.what;
    const auto* b = c.object->get_component<engine::UiButton>();
    ASSERT_NE(b, nullptr) << c.what << " is no button";
    // The search covers the button and its children and matches the full text, so a renamed
    // operation or an added argument fails.
    EXPECT_EQ(wirings_under(*c.object).count(c.wiring), 1u) << c.what << " must run " << c.wiring;
    EXPECT_EQ(c.object->active_self(), c.shown_at_start) << c.what;
    EXPECT_TRUE(under_canvas(*c.object) && c.object->rect()) << c.what << " must be on the Canvas";
  }
  struct Group {
    const char* what;
    SceneObject* root;
    // The operations a panel must offer at least; further controls are allowed. The argument is
    // part of the match, so PausePanelFun(0) on the Canvas and PausePanelFun(1) on the pause panel
    // count as different controls.
    std::vector<const char*> wirings;
    bool shown_at_start;
  };
  const SceneObject* canvas = s.PlayerUi.get();
  ASSERT_TRUE(canvas && canvas->name() == "Canvas") << "ShaveSystem.PlayerUi: the Canvas";
  for (const Group& g : {
           Group{"the Canvas",
                 s.PlayerUi.get(),
                 {"ShaveSystem.PausePanelFun(0)", "ShaveSystem.MoveChairUP", "ShaveSystem.MoveChairDown"},
                 true},
           Group{"ShaveSystem.PausePanel",
                 s.PausePanel.get(),
                 {"ShaveSystem.PausePanelFun(1)", "ShaveSystem.back", "ShaveSystem.Restart",
                  "SoundSystem.Setting(0)", "SoundSystem.Setting(1)"},
                 false},
           Group{"MissionManager.ObjectivePanel",
                 missions().ObjectivePanel.get(),
                 {"MissionManager.Objectiveok"},
                 false},
           Group{"MissionManager.CompletePanel",
                 missions().CompletePanel.get(),
                 {"MissionManager.Next"},
                 false},
           Group{"ShaveSystem.GlassesStandRotate",
                 s.GlassesStandRotate.get(),
                 {"ShaveSystem.RotateLeft", "ShaveSystem.RotateRight"},
                 false},
       }) {
    ASSERT_NE(g.root, nullptr) << g.what << " names no object";
    const std::set<std::string> found = wirings_under(*g.root);
    for (const char* w : g.wirings)
      EXPECT_EQ(found.count(w), 1u) << g.what << " has no control running " << w;
    EXPECT_EQ(g.root->active_self(), g.shown_at_start) << g.what;
    EXPECT_TRUE(under_canvas(*g.root)) << g.what << " must be on the Canvas";
  }
  // Both systems keep their own reference to this panel. If they named different objects, one
  // would show or hide a panel the other knows nothing about.
  EXPECT_EQ(s.CompletePanel.get(), missions().CompletePanel.get())
      << "ShaveSystem and MissionManager share the panel";
  // SoundSystem's music icons are the pause panel's music controls.
  ASSERT_TRUE(sounds().MusicOn && sounds().MusicOff);
  EXPECT_EQ(wirings_under(*sounds().MusicOn).count("SoundSystem.Setting(1)"), 1u) << "music on turns it off";
  EXPECT_EQ(wirings_under(*sounds().MusicOff).count("SoundSystem.Setting(0)"), 1u) << "music off turns it on";
  // The checks above match text only. Here each press wiring on the Canvas must also lead to an
  // existing target, including those of buttons that no table mentions.
  for (const engine::UiButton* b : canvas->get_components_in_children<engine::UiButton>())
    for (const engine::Wiring& w : b->on_press)
      EXPECT_NE(w.target.get(), nullptr) << b->object().path() << " is wired to nothing";
}

// Takes the fields of each system in turn, first making sure that the references are set and then
// checking start state and place in the hierarchy. What appears later in play must start switched
// off here.
TEST_F(SceneContractTest, HudPanelsAndEffectsAreWhereTheGameLooks) {
  ShaveSystem& s = shave();
  ASSERT_TRUE(s.TaskFillObject && s.TaskFillImage && s.taskfillText && s.cointtext);
  EXPECT_FALSE(s.TaskFillObject->active_self()) << "the task bar shows only while working";
  // The progress is shown through the fill amount, so the image has to be of the filled kind and
  // start at 0.
  EXPECT_TRUE(s.TaskFillImage->filled) << "ShaveSystem.TaskFillImage must be a filled image";
  EXPECT_EQ(s.TaskFillImage->fill_amount(), 0);
  EXPECT_TRUE(under(s.TaskFillImage->object(), *s.TaskFillObject)) << "the fill belongs to the task bar";
  ASSERT_TRUE(s.Frame && s.pictureimage && s.ApprovePng);
  EXPECT_FALSE(s.Frame->active_self());
  EXPECT_NE(s.Frame->get_component<engine::UiAnimation>(), nullptr)
      << "OK switches the frame's UiAnimation on";
  EXPECT_TRUE(under(s.pictureimage->object(), *s.Frame)) << "the target picture sits in the frame";
  EXPECT_FALSE(s.ApprovePng->active_self());
  ASSERT_TRUE(s.InterstialLoading && s.Cutscene);
  EXPECT_FALSE(s.InterstialLoading->active_self());

  const MissionManager& m = missions();
  ASSERT_TRUE(m.ObjectivePanel && m.MissoinText && m.typingsound);
  EXPECT_TRUE(under(m.MissoinText->object(), *m.ObjectivePanel)) << "the objective is typed onto its panel";
  EXPECT_FALSE(m.typingsound->clip().empty());
  EXPECT_FALSE(m.typingsound->loop) << "the typing tick restarts at each character";
  // The list holds the addresses of the two references, so both bursts share one set of checks.
  for (const auto* burst : {&m.CompleteParticles, &m.CoinParticle}) {
    ASSERT_TRUE(*burst);
    EXPECT_FALSE((*burst)->active_self()) << (*burst)->name() << " shows only at completion";
    EXPECT_NE((*burst)->get_component<engine::ParticleSystem>(), nullptr) << (*burst)->name();
  }
  const SceneObject* punch = raycaster().punchparticle.get();
  ASSERT_NE(punch, nullptr) << "RayCastSystem.punchparticle";
  const auto* off = punch->get_component<offme>();
  // All three parts are needed: the component, its switch and a time above zero.
  EXPECT_TRUE(off && off->off && off->time > 0) << "the punch effect switches itself off";

  const SoundSystem& snd = sounds();
  ASSERT_TRUE(snd.OneTimeSource && snd.GameplaySource);
  EXPECT_TRUE(snd.GameplaySource->loop && snd.GameplaySource->play_on_enable &&
              !snd.GameplaySource->clip().empty())
      << "the gameplay music loops from the start";

  const SceneObject* loading = s.SceneLoading.get();
  ASSERT_NE(loading, nullptr) << "ShaveSystem.SceneLoading";
  EXPECT_FALSE(loading->active_self()) << "the loading screen shows only when leaving";
  const auto* screen = loading->get_component<Loadingscene>();
  ASSERT_NE(screen, nullptr) << "the loading screen has no Loadingscene";
  ASSERT_TRUE(screen->loadingBar && screen->loadingText);
  const auto* bar = screen->loadingBar->get_component<engine::UiImage>();
  EXPECT_TRUE(bar && bar->filled && bar->fill_amount() == 0)
      << "Loadingscene.loadingBar: a filled image at 0";

  const std::vector<SceneObject*> finish = all_named("Finish");
  // Exactly one is required, which also makes the uses of finish[0] below valid.
  ASSERT_EQ(finish.size(), 1u) << "one object named \"Finish\"";
  EXPECT_NE(finish[0]->get_component<MouseClick>(), nullptr) << "Finish has no MouseClick";
  EXPECT_NE(collider_of(*finish[0]), nullptr) << "Finish needs a collider to be tapped";
  EXPECT_TRUE(finish[0]->active_self());
  // Objects are found by tag here, and there may be several. Each needs a collider, and at least
  // one must exist for the last step of a mission.
  int complete = 0;
  for (const SceneObject* o : all_objects())
    if (o->tag() == "complete") {
      ++complete;
      EXPECT_NE(collider_of(*o), nullptr)
          << o->path() << " is tagged \"complete\" but the aim ray cannot meet it";
    }
  EXPECT_GE(complete, 1) << "no object tagged \"complete\" to offer Use at the end";
}

// Checks that the parts of the rig refer to each other and not merely that they exist: the
// controller's camera and stick must be the same objects the aim and ShaveSystem use.
TEST_F(SceneContractTest, PlayerRigHasItsEyeStickAndHand) {
  ShaveSystem& s = shave();
  ASSERT_TRUE(s.Player);
  const auto* rig = s.Player->get_component<engine::FirstPersonController>();
  ASSERT_NE(rig, nullptr) << "ShaveSystem.Player is the rig with the FirstPersonController";
  // Compared by address. With a second camera in the rig, the view could tilt while the aim ray
  // kept its old direction.
  EXPECT_EQ(rig->camera.get(), &eye().object()) << "the rig pitches the camera the aim ray is cast from";
  EXPECT_TRUE(eye().main) << "taps go through the player's eye";
  ASSERT_TRUE(s.PlayerJoyStick && rig->joystick);
  EXPECT_EQ(&rig->joystick->object(), s.PlayerJoyStick.get())
      << "the stick hidden while working is the one that walks";
  // The height is the difference between eye and rig, from 1.55 to 1.65, so the rig itself may
  // stand at any level.
  EXPECT_NEAR(eye().transform().position().y - s.Player->transform().position().y, 1.6f, 0.05f)
      << "eye height";

  ASSERT_TRUE(s.Playerhand) << "ShaveSystem.Playerhand";
  const engine::AnimationController& hand = *s.Playerhand;
  EXPECT_NE(hand.object().get_component<handanimations>(), nullptr)
      << "the hand's keys come from handanimations";
  EXPECT_TRUE(under(hand.object(), eye().object())) << "the hand is in view";
  // Each name is needed twice, as a trigger and as a state, so renaming a hand pose means changing
  // both in the controller and the entry here.
  for (const char* t :
       {"Idle", "Point", "GrabLarge", "GrabSmall",  "GrabStickUp", "GrabStickFront", "ThumbUp",
        "Fist", "Gun",   "GunShoot",  "PushButton", "Spread",      "MiddleFinger",   "Peace",
        "OK",   "Phone", "Rock",      "Natural",    "Number3",     "Number4"}) {
    EXPECT_TRUE(declares(hand, t, AnimatorParameterKind::Trigger))
        << "the hand must declare the trigger " << t;
    EXPECT_TRUE(has_state(hand, t)) << "the hand must have the state " << t;
  }
  // The punch is checked as a state only and is not in the list above, which would also ask for a
  // trigger of that name.
  EXPECT_TRUE(has_state(hand, "rightpunch")) << "the punch plays the state rightpunch";
}

}  // namespace
