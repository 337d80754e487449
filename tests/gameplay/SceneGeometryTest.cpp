// The gameplay scene's geometry is part of its behaviour: what the player can
// reach and see, where the working poses put the tools, and the customer's walk
// from the door to the chair.
#include "ShopScene.h"
#include "gameplay/Customer.h"
#include "gameplay/ToolID.h"
#include "platform/movement/Path.h"
#include "platform/movement/PathMover.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"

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
  // The first tutorial prompt asks to turn round to the tool stand, and the scissors are in reach from there.
  place_player(*shave().PlayerTutorialPos);
  SceneObject& scissors = *engine.find_object("scissor0");
  aim_at(centre_of(scissors));
  EXPECT_EQ(aimed_object(), &scissors)
      << "the scissors must be in reach from the tutorial pose without walking";
}

// A full bar puts the player back at the start pose with the stick gone for the rest of the scene, and the
// tutorial then says "Tap the bell on the counter": on a phone, where no key walks, the bell must show from
// there with the customer seated in front, so that a tap on it reaches it.
TEST_F(SceneGeometryTest, TheBellShowsFromTheStartPoseBesideTheSeatedCustomer) {
  SceneObject& bell = *engine.find_object("Finish");
  place_player(*shave().PlayerStartPos);
  aim_at(centre_of(bell));
  const Vec3 from = eye().transform().position();
  const Vec3 to = centre_of(bell);
  const auto hit = engine.physics().raycast(from, glm::normalize(to - from), glm::length(to - from) + 1);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->object(), &bell) << "from the start pose a tap at the bell reaches "
                                   << hit->object().path();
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

TEST_F(SceneGeometryTest, FromTheStartPosesTheWalkInIsSeenAndTheObjectiveSitsBesideTheSeatedCustomer) {
  // The customer's walk from inside the door to the chair, and their head once seated, as the player sees
  // them from each start pose; the objective card and the target picture beside the head, not over it.
  const engine::Path& path = *clients().walktochairpath;
  SceneObject* head = nullptr;
  for (SceneObject* o : all_named("Head"))
    if (o->transform().is_descendant_of(customer().transform())) head = o;
  ASSERT_NE(head, nullptr);
  ASSERT_TRUE(missions().ObjectivePanel->active_self()) << "the objective is up once the customer sits";
  SceneObject* card = nullptr;
  for (engine::Transform* child : missions().ObjectivePanel->transform().children())
    if (child->object().rect()) card = &child->object();
  ASSERT_NE(card, nullptr) << "the objective panel has a card";
  shave().Frame->set_active(true);
  struct Shape {
    const char* name;
    engine::Vec2 size;
    bool landscape;
  };
  for (const SceneObject* pose : {shave().PlayerStartPos.get(), shave().PlayerTutorialPos.get()})
    for (const Shape& shape : {Shape{"16:9", {1920, 1080}, true}, Shape{"4:3", {1024, 768}, true},
                               Shape{"21:9", {2520, 1080}, true}, Shape{"portrait", {500, 700}, false}}) {
      SCOPED_TRACE(pose->name() + " on " + shape.name);
      place_player(*pose);
      engine.ui().set_screen_size(shape.size);
      auto on_screen = [&](const Vec3& p, engine::Vec2& at) {
        return eye().world_to_screen(p, shape.size, at) && at.x >= 0 && at.y >= 0 && at.x <= shape.size.x &&
               at.y <= shape.size.y;
      };
      engine::Vec2 at;
      for (std::size_t i = 1; shape.landscape && i < path.waypoints.size(); ++i) {
        EXPECT_TRUE(on_screen(*path.point(i) + Vec3(0, 0.6f, 0), at))
            << "the customer walking by " << path.waypoints[i]->name() << " is out of view";
      }
      // The head and a hand's width either side of it: in view, clear of the card and of the picture.
      const Vec3 side = glm::normalize(glm::cross(head->transform().position() - eye().transform().position(),
                                                  engine::kUp)) *
                        0.12f;
      const auto panel = engine.ui().screen_rect(*card);
      const auto picture = engine.ui().screen_rect(*shave().Frame);
      for (const Vec3& p : {head->transform().position(), head->transform().position() + side,
                            head->transform().position() - side}) {
        ASSERT_TRUE(on_screen(p, at)) << "the seated customer's head is out of view";
        EXPECT_FALSE(panel.contains(at)) << "the objective covers the customer at " << at.x << "," << at.y;
        EXPECT_FALSE(picture.contains(at)) << "the target picture covers the customer";
      }
      const bool apart =
          panel.min.x >= picture.min.x + picture.size.x || picture.min.x >= panel.min.x + panel.size.x ||
          panel.min.y >= picture.min.y + picture.size.y || picture.min.y >= panel.min.y + panel.size.y;
      EXPECT_TRUE(apart) << "the objective covers the target picture";
    }
}

TEST_F(SceneGeometryTest, WalkingIntoFurnitureAndWallsStopsThePlayerWithTheEyeOutsideThem) {
  // Every drawn box of a piece of furniture, in world space (spheres and cylinders by their boxes).
  auto drawn_boxes = [&](const SceneObject& root) {
    std::vector<engine::Collider::Bounds> boxes;
    for (const engine::Renderer* r : root.get_components_in_children<engine::Renderer>(false)) {
      // A generated mesh (a mask, glasses) has no box of its own here; the furniture's bulk is its shapes.
      if (!r->mesh.empty()) continue;
      const engine::Transform& t = r->transform();
      const Vec3 half = r->size * t.lossy_scale() * 0.5f;
      Vec3 lo(INFINITY), hi(-INFINITY);
      for (int k = 0; k < 8; ++k) {
        const Vec3 corner{k & 1 ? half.x : -half.x, k & 2 ? half.y : -half.y, k & 4 ? half.z : -half.z};
        const Vec3 w = t.position() + t.rotation() * corner;
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
      }
      boxes.push_back({lo, hi});
    }
    return boxes;
  };
  // A hand's width: no nearer than that does a person put their face to a thing.
  const float clear = 0.15f;
  for (const char* name : {"stand", "ToolStand", "Counter", "Chair"}) {
    SceneObject* furniture = engine.find_object(name);
    ASSERT_NE(furniture, nullptr) << name;
    const auto boxes = drawn_boxes(*furniture);
    Vec3 centre(0);
    for (const auto& b : boxes) centre += (b.min + b.max) * 0.5f / static_cast<float>(boxes.size());
    for (int k = 0; k < 8; ++k) {
      const float a = glm::radians(45.0f * static_cast<float>(k));
      const Vec3 from{centre.x + 1.6f * std::sin(a), 0, centre.z + 1.6f * std::cos(a)};
      place_player_at(from);
      if (!inside_the_shop(from) || blocked(*shave().Player)) continue;  // no room to start from there
      for (int f = 0; f < 240; ++f) {                                    // four seconds straight at it
        const Vec3 d = centre - shave().Player->transform().position();
        mover().set_view(glm::degrees(std::atan2(d.x, d.z)), mover().pitch());
        mover().set_move_input({0, 1});
        engine.step(1.0 / 60);
      }
      mover().set_move_input({0, 0});
      const Vec3 e = eye().transform().position();
      for (const auto& b : boxes)
        EXPECT_FALSE(e.x > b.min.x - clear && e.x < b.max.x + clear && e.y > b.min.y - clear &&
                     e.y < b.max.y + clear && e.z > b.min.z - clear && e.z < b.max.z + clear)
            << "walking into " << name << " from " << 45 * k << " degrees puts the eye into it";
      EXPECT_TRUE(inside_the_shop(shave().Player->transform().position()));
    }
  }
  // Straight at each wall: the body stops inside the shop.
  for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
    place_player(*shave().PlayerStartPos);
    mover().set_view(yaw, mover().pitch());
    mover().set_move_input({0, 1});
    for (int f = 0; f < 600; ++f) engine.step(1.0 / 60);
    mover().set_move_input({0, 0});
    EXPECT_TRUE(inside_the_shop(shave().Player->transform().position()))
        << "walked through a wall at " << yaw;
  }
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
