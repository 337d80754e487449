// The likeness at the finish: a customer left exactly as their target picture
// asks scores full, and each part that differs (style, beard, mask, glasses,
// a colour) lowers it by one part and is named; most parts wrong and the
// customer is not pleased.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gameplay/ClientSystem.h"
#include "gameplay/Customer.h"
#include "media/Likeness.h"
#include "media/TargetLook.h"
#include "platform/engine/Engine.h"
#include "platform/object/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneLoader.h"

namespace app::media {
namespace {

using engine::SceneObject;

// The shop with its first customer in, as the game activates them.
struct Shop {
  Shop() {
    engine::SceneLoadResult scene = engine::SceneLoader::load_file(BARBER_SCENES "/ShaveGamePlay.json");
    EXPECT_TRUE(scene.ok()) << scene.errors.front();
    engine.adopt(std::move(scene.scene));
    engine.step(1.0 / 60);
    auto* clients = engine.find_single<ClientSystem>();
    clients->boolTestingClient = true;
    clients->TestingClient = 0;
    clients->ClientOff();
    engine.step(1.0 / 60);
    customer = clients->Client[0].get();
    head = customer->find_child("Head");
  }
  SceneObject& part(const char* name) {
    SceneObject* o = name[0] ? head->find_child(name) : head;
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  /// Gives the renderer the colour a spray would (on a copy of its own).
  static void spray(SceneObject& o, const engine::Colour& colour) {
    o.get_component<engine::Renderer>()->own_materials()[0]->set_colour(colour);
  }
  /// The customer as "side part beard round glasses" asks: their own beard and colours.
  void as_asked() {
    part("ShortHair").set_active(false);
    part("SidePart").set_active(true);
    part("RoundGlasses").set_active(true);
  }
  /// The look the picture asks of the customer as they are now, as it is resolved when the picture shows.
  TargetLook target(const char* picture) {
    return TargetLook::resolve(engine, *customer->get_component<Customer>(), picture);
  }
  Likeness likeness(const TargetLook& look) { return Likeness::of(look, *customer); }

  engine::Engine engine;
  SceneObject* customer = nullptr;
  SceneObject* head = nullptr;
};

constexpr const char* kPicture = "customer male brown side part beard round glasses";

TEST(LikenessTest, AMatchingLookScoresFullAndEachWrongPartLowersItByOne) {
  {
    Shop shop;
    shop.as_asked();
    const Likeness full = shop.likeness(shop.target(kPicture));
    ASSERT_EQ(full.parts.size(), 7u) << "style, beard, mask, glasses and three colours";
    EXPECT_FLOAT_EQ(full.score(), 1.0f);
    EXPECT_TRUE(full.pleased());
  }
  struct Case {
    const char* wrong;
    std::function<void(Shop&)> make;
  };
  const std::vector<Case> cases = {
      {"hair style",
       [](Shop& s) { s.part("SidePart").set_active(false), s.part("BuzzCut").set_active(true); }},
      {"hair style",
       [](Shop& s) { s.part("SidePart").set_active(false), s.part("ShortHair").set_active(true); }},
      {"beard", [](Shop& s) { s.part("Beard").set_active(false); }},
      {"mask", [](Shop& s) { s.part("CatMask").set_active(true); }},
      {"glasses", [](Shop& s) { s.part("RoundGlasses").set_active(false); }},
      {"glasses",
       [](Shop& s) { s.part("RoundGlasses").set_active(false), s.part("SunGlasses").set_active(true); }},
      {"hair colour",
       [](Shop& s) {
         Shop::spray(s.part("SidePart"), {1, 0.37f, 0.64f, 1});
       }},
      {"skin colour",
       [](Shop& s) {
         Shop::spray(s.part(""), {0.2f, 0.5f, 0.9f, 1});
       }},
      {"shirt colour",
       [](Shop& s) {
         Shop::spray(*s.customer->find_child("Body"), {0.61f, 0.35f, 0.71f, 1});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wrong);
    Shop shop;
    const TargetLook target = shop.target(kPicture);
    shop.as_asked();
    c.make(shop);
    const Likeness l = shop.likeness(target);
    ASSERT_EQ(l.parts.size(), 7u);
    EXPECT_NEAR(l.score(), 6.0f / 7.0f, 1e-5f);
    for (const Likeness::Part& p : l.parts) EXPECT_EQ(p.matches, p.name != c.wrong) << p.name;
  }
  // Two parts wrong: not pleased.
  Shop shop;
  const TargetLook target = shop.target(kPicture);
  shop.as_asked();
  shop.part("Beard").set_active(false);
  shop.part("RoundGlasses").set_active(false);
  EXPECT_NEAR(shop.likeness(target).score(), 5.0f / 7.0f, 1e-5f);
  EXPECT_FALSE(shop.likeness(target).pleased());
}

// A picture that asks for a sprayed colour is met only once the spray's colour is on.
TEST(LikenessTest, AColourThePictureAsksForCountsOnceSprayedOn) {
  Shop shop;
  shop.part("ShortHair").set_active(false);
  shop.part("BuzzCut").set_active(true);
  const TargetLook target = shop.target("customer male pink hair buzz beard");
  EXPECT_NEAR(shop.likeness(target).score(), 6.0f / 7.0f, 1e-5f) << "the hair still in its own colour";
  const engine::Colour can =
      shop.engine.find_object("hairspray5")->get_component<engine::Renderer>()->materials()[0]->colour();
  Shop::spray(shop.part("BuzzCut"), can);
  EXPECT_FLOAT_EQ(shop.likeness(target).score(), 1.0f);
}

}  // namespace
}  // namespace app::media
