// The gameplay scene's geometry is part of its behaviour: what the player can
// reach and see, where the working poses put the tools, and the customer's walk
// from the door to the chair.
#include "ShopScene.h"
#include "gameplay/Customer.h"
#include "gameplay/ToolID.h"
#include "platform/movement/Path.h"
#include "platform/movement/PathMover.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

class SceneGeometryTest : public ShopScene {
 protected:
  void SetUp() override {
    ShopScene::SetUp();
    ASSERT_TRUE(walk_customer_to_chair()) << "Client[0] never sat down";
  }
  SceneObject& customer() { return *clients().Client[0]; }

  /// Solid colliders a person standing there would be inside of (the floor is stood on).
  bool blocked(const SceneObject& rig) {
    const engine::Collider* body = rig.get_component<engine::Collider>();
    for (const SceneObject* o : all_objects())
      for (const engine::Collider* other : o->get_components<engine::Collider>()) {
        if (other == body || other->trigger() || !other->is_active_and_enabled() || o->name() == "Floor")
          continue;
        if (body->overlaps(*other)) return true;
      }
    return false;
  }
  bool inside_the_shop(const Vec3& p) { return p.x > -3.5f && p.x < 3.5f && p.z > -4.5f && p.z < 1.6f; }

  /// The tool a hand copy stands for, by the stand item that names its toolid.
  ToolUse tool_of(int toolid) {
    for (const StandItem& item : kStandItems)
      if (SceneObject* o = engine.find_object(item.name))
        if (const auto* id = o->get_component<ToolID>();
            id && id->toolid == toolid && is_hand_tool(item.tool))
          return item.tool;
    return ToolUse::None;
  }
};

TEST_F(SceneGeometryTest, EveryStandItemCanBeSeenFirstFromSomewhereWithinReach) {
  SceneObject& rig = *shave().Player;
  for (const StandItem& item : kStandItems) {
    for (SceneObject* target : all_named(item.name)) {
      const Vec3 centre = centre_of(*target);
      bool seen = false;
      for (float distance : {0.5f, 0.8f, 1.1f, 1.4f}) {
        for (int k = 0; k < 24 && !seen; ++k) {
          const float a = glm::radians(15.0f * static_cast<float>(k));
          const Vec3 spot{centre.x + distance * std::sin(a), 0, centre.z + distance * std::cos(a)};
          if (!inside_the_shop(spot)) continue;
          place_player_at(spot);
          if (blocked(rig)) continue;
          aim_at(centre);
          seen = aimed_object() == target;
        }
      }
      EXPECT_TRUE(seen) << "no place to stand from which the aim ray meets " << target->path() << " first";
    }
  }
}

TEST_F(SceneGeometryTest, WalkingToAStandItemAsAScriptDoesLeavesItInSightAndOffersPick) {
  struct From {
    const char* pose;
    SceneObject* at;
  };
  for (const From& from : {From{"PlayerStartPos", shave().PlayerStartPos.get()},
                           From{"PlayerTutorialPos", shave().PlayerTutorialPos.get()}}) {
    for (const StandItem& item : kStandItems) {
      SceneObject* target = engine.find_object(item.name);  // the one a script's name: reference finds
      ASSERT_NE(target, nullptr) << item.name;
      place_player(*from.at);
      walk_to(*target);
      aim_at(centre_of(*target));
      shave().PickButton->set_active(false);
      frames(2);
      EXPECT_EQ(aimed_object(), target)
          << "walking from " << from.pose << " to " << item.name << ", the aim meets "
          << (aimed_object() ? aimed_object()->path() : "nothing");
      EXPECT_TRUE(shave().PickButton->active_self()) << "looking at " << item.name << " must offer Pick";
    }
  }
  // The first tutorial prompt asks to look at the tool stand, and the scissors are in reach from there.
  place_player(*shave().PlayerTutorialPos);
  SceneObject& scissors = *engine.find_object("scissor0");
  aim_at(centre_of(scissors));
  EXPECT_EQ(aimed_object(), &scissors)
      << "the scissors must be in reach from the tutorial pose without walking";
  EXPECT_NEAR(shave().PlayerTutorialPos->transform().euler_angles().y, 360 - 11, 1)
      << "the tutorial pose faces the stand at the heading Pick gives";
}

TEST_F(SceneGeometryTest, FromEachWorkingPoseTheToolTipMeetsItsZoneOnlyWhenLookingAtIt) {
  SceneObject* beard = zone_of(customer(), "Beard");
  SceneObject* shirt = zone_of(customer(), "shirt");
  ASSERT_TRUE(beard && shirt);
  const engine::Collider& beard_zone = *collider_of(*beard);
  const engine::Collider& shirt_zone = *collider_of(*shirt);
  for (std::size_t i = 0; i < shave().PlayerToolPos.size(); ++i) {
    SceneObject& tool = *shave().PlayerTool[i];
    const engine::Collider* tip = tip_of(tool);
    ASSERT_NE(tip, nullptr) << tool.name();
    const bool on_shirt = tool_of(static_cast<int>(i)) == ToolUse::shirtspray;
    const engine::Collider& zone = on_shirt ? shirt_zone : beard_zone;
    const engine::Collider& other = on_shirt ? beard_zone : shirt_zone;
    tool.set_active(true);
    place_player(*shave().PlayerToolPos[i]);
    aim_at(centre_of(zone.object()));
    EXPECT_TRUE(tip->overlaps(zone)) << "from " << shave().PlayerToolPos[i]->name() << ", looking at the "
                                     << zone.object().tag() << " zone, " << tool.name()
                                     << " does not reach it";
    EXPECT_FALSE(tip->overlaps(other))
        << tool.name() << " also touches the " << other.object().tag() << " zone";
    for (float away : {-60.0f, 60.0f}) {
      aim_at(centre_of(zone.object()), away);
      EXPECT_FALSE(tip->overlaps(zone)) << tool.name() << " still works looking " << away << " degrees away";
    }
    tool.set_active(false);
  }
}

TEST_F(SceneGeometryTest, LookingAtTheSeatedCustomerMeetsTheRightPart) {
  Customer& look = *customer().get_component<Customer>();
  look.animalface[0]->set_active(true);  // a mask is worn
  SceneObject* body = nullptr;
  for (SceneObject* o : all_named("Body"))
    if (o->transform().is_descendant_of(customer().transform())) body = o;
  ASSERT_NE(body, nullptr);
  struct Case {
    const char* from;
    SceneObject* pose;
    SceneObject* target;
    const char* tag;  // what the aim ray must meet first
  };
  for (const Case& c :
       {Case{"the start pose", shave().PlayerStartPos.get(), look.animalface[0].get(), "animal"},
        Case{"the start pose", shave().PlayerStartPos.get(), body, "Player"},
        Case{"the scissors' pose", shave().PlayerToolPos[0].get(), look.animalface[0].get(), "animal"},
        // Without the mask (close up, a worn mask stands in front of the chest).
        Case{"the scissors' pose", shave().PlayerToolPos[0].get(), body, "Player"}}) {
    if (c.tag == std::string("Player") && c.pose == shave().PlayerToolPos[0].get())
      look.animalface[0]->set_active(false);
    place_player(*c.pose);
    aim_at(centre_of(*c.target));
    SceneObject* hit = aimed_object();
    EXPECT_TRUE(hit && hit->tag() == c.tag)
        << "from " << c.from << ", aiming at " << c.target->name() << " meets "
        << (hit ? hit->path() + " (" + hit->tag() + ")" : "nothing");
  }
  raycaster().punch();
  EXPECT_TRUE(customer().get_component<engine::AnimationController>()->was_played("punch"))
      << "a punch at the body plays the customer's punch";
  EXPECT_TRUE(raycaster().punchparticle->active_self());
}

TEST_F(SceneGeometryTest, TheCustomerWalksInThroughTheDoorAndSitsOnTheSeatFacingThePlayer) {
  SceneObject& c = customer();
  EXPECT_EQ(c.parent(), clients().seat.get()) << "a seated customer rides on the seat";
  const engine::Transform& chair_pos = clients().ChairPos->transform();
  EXPECT_LT(glm::length(c.transform().position() - chair_pos.position()), 1e-4f);
  auto* anim = c.get_component<engine::AnimationController>();
  EXPECT_TRUE(anim->get_bool("sitman"));
  EXPECT_FALSE(anim->get_bool("walk"));
  EXPECT_TRUE(missions().ObjectivePanel->active_self()) << "the objective comes up once seated";
  // Facing the player: the start pose is in front of the seated customer.
  Vec3 to_player = shave().PlayerStartPos->transform().position() - c.transform().position();
  to_player.y = 0;
  EXPECT_GT(glm::dot(glm::normalize(to_player), c.transform().forward()), 0.95f);

  // The route runs from outside the door to the chair and clears the walls and the furniture.
  const engine::Path& path = *clients().walktochairpath;
  ASSERT_GE(path.waypoints.size(), 2u);
  EXPECT_LT(path.point(0)->z, -4.6f) << "the walk starts outside the front wall";
  Vec3 last = *path.point(path.waypoints.size() - 1) - chair_pos.position();
  last.y = 0;
  EXPECT_LT(glm::length(last), 1.0f) << "the walk ends by the chair";
  c.set_active(false);  // only the shop itself may stand in the way
  for (std::size_t i = 0; i + 1 < path.waypoints.size(); ++i) {
    for (float height : {0.3f, 1.0f, 1.6f}) {
      Vec3 a = *path.point(i), b = *path.point(i + 1);
      a.y = b.y = height;
      const auto hit = engine.physics().raycast(a, b - a, glm::length(b - a), false);
      EXPECT_FALSE(hit) << "the walk from " << path.waypoints[i]->name() << " to "
                        << path.waypoints[i + 1]->name() << " runs into "
                        << (hit ? hit->object().path() : "");
    }
  }
}

}  // namespace
