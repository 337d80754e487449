// Every target picture of the gameplay scene is its customer as they will
// look when the job is done: drawn, and read back, the skin, shirt and hair in
// it have the colours of that customer's own materials (or of the spray the
// picture asks for), and what the picture shows is what the stand can give
// that customer.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <set>

#include "../support/GlFixture.h"
#include "gameplay/ClientSystem.h"
#include "gameplay/Customer.h"
#include "gameplay/MissionManager.h"
#include "gameplay/ShaveSystem.h"
#include "media/CanvasLayout.h"
#include "media/FrameCapture.h"
#include "media/FrameRenderer.h"
#include "media/GameViewReader.h"
#include "media/MeshLibrary.h"
#include "media/TargetLook.h"
#include "media/UiDrawer.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

namespace app::media {
namespace {

using engine::Colour;
using engine::SceneObject;
using engine::Vec3;

class TargetPictureTest : public GlFixture {
 protected:
  static constexpr float kGrey = 0.5f;
  void SetUp() override {
    GlFixture::SetUp();
    std::string error;
    ASSERT_TRUE(renderer.init(window->shader_header(), error)) << error;
    engine::SceneLoadResult scene = engine::SceneLoader::load_file(BARBER_SCENES "/ShaveGamePlay.json");
    ASSERT_TRUE(scene.ok()) << scene.errors.front();
    engine.adopt(std::move(scene.scene));
    engine.ui().set_screen_size({kWidth, kHeight});
    engine.step(1.0 / 60);
    clients = engine.find_single<ClientSystem>();
    ASSERT_NE(clients, nullptr);
  }

  Image draw(const SceneObject& customer, const std::string& picture) {
    return renderer.portraits().render(engine, customer, picture, renderer.scene(), renderer.collector());
  }
  /// The mean colour of a few pixels about where a point of the customer lands in a picture (0..1).
  static Vec3 patch(const Image& im, const Vec3& customer_point) {
    const engine::Vec2 at = PortraitRenderer::project(customer_point);
    Vec3 sum(0);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const Rgba p = im.at(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
        sum += Vec3(p.r, p.g, p.b) / 255.0f;
      }
    return sum / 9.0f;
  }
  /// Sets every material of the scene and every colour a picture can take to a mid grey, runs `f`, and puts
  /// them back: the picture drawn then shows how much light each pixel gets, whatever its colour (grey, so
  /// that no lit pixel saturates).
  template <class F>
  void in_grey(F f) {
    std::map<engine::Material*, Colour> materials;
    for (engine::Component* c : engine.find_all(*engine::ClassRegistry::instance().of<engine::Renderer>()))
      for (const engine::Ref<engine::Material>& m : static_cast<engine::Renderer*>(c)->materials())
        if (m) materials.emplace(m.get(), m->colour());
    std::vector<std::tuple<Customer*, Colour, Colour, Colour>> defaults;
    for (const auto& client : clients->Client) {
      Customer* c = client->get_component<Customer>();
      defaults.emplace_back(c, c->DefaultHairColor, c->DefaultBodyColor, c->DefaultShirtColor);
      c->DefaultHairColor = c->DefaultBodyColor = c->DefaultShirtColor = {kGrey, kGrey, kGrey, 1};
    }
    for (auto& [m, colour] : materials) m->set_colour({kGrey, kGrey, kGrey, colour.a});
    f();
    for (auto& [m, colour] : materials) m->set_colour(colour);
    for (auto& [c, hair, body, shirt] : defaults) {
      c->DefaultHairColor = hair;
      c->DefaultBodyColor = body;
      c->DefaultShirtColor = shirt;
    }
  }
  /// The colour of the stand item's material that sprays a part.
  Colour spray(std::string_view can) {
    SceneObject* o = engine.find_object(can);
    EXPECT_NE(o, nullptr) << can;
    return o ? o->get_component<engine::Renderer>()->materials()[0]->colour() : Colour{};
  }
  /// Every picture of every customer, and the mission table's pictures with the first customer, who is the
  /// one they are shown with.
  std::vector<std::pair<SceneObject*, std::string>> pictures() {
    std::vector<std::pair<SceneObject*, std::string>> all;
    for (const auto& client : clients->Client)
      for (const engine::Picture& p : client->get_component<Customer>()->customersprite)
        all.emplace_back(client.get(), p.name);
    for (const Mission& m : engine.find_single<MissionManager>()->mission)
      all.emplace_back(clients->Client[0].get(), m.picture.name);
    return all;
  }

  FrameRenderer renderer;
  engine::Engine engine;
  ClientSystem* clients = nullptr;
};

TEST_F(TargetPictureTest, EveryPictureShowsItsCustomerInTheColoursOfTheirOwnMaterials) {
  const auto all = pictures();
  ASSERT_GE(all.size(), 12u);
  for (const auto& [customer, picture] : all) {
    SCOPED_TRACE(picture + " for " + customer->path());
    const Image shown = draw(*customer, picture);
    Image light;
    in_grey([&] { light = draw(*customer, picture); });
    ASSERT_FALSE(shown.empty());
    const Customer& c = *customer->get_component<Customer>();
    // The head's centre in the customer's own space, and its build (a broader or longer face).
    const SceneObject* head = c.DefaultHair->parent();
    const Vec3 centre = head->transform().local_position();
    const Vec3 build = head->transform().local_scale();
    // What a pixel of the material `want` shows where the grey picture shows `light`: the light scales it,
    // and a channel brighter than full stays full.
    auto expect_drawn_in = [&](const Vec3& point, const Colour& want, const char* part) {
      const Vec3 got = patch(shown, point);
      const Vec3 lit = glm::min(Vec3(want.r, want.g, want.b) * patch(light, point) / kGrey, Vec3(1));
      EXPECT_LT(glm::length(got - lit), 0.06f)
          << part << ": drawn " << got.x << "," << got.y << "," << got.z << ", the material lit there "
          << lit.x << "," << lit.y << "," << lit.z;
    };
    const TargetLook look = TargetLook::resolve(engine, c, picture);
    const SceneObject* mask = nullptr;
    for (const auto& m : c.animalface)
      if (look.shows(*m)) mask = m.get();
    if (mask)
      expect_drawn_in(centre + build * Vec3(0.015f, 0.06f, 0.105f),
                      mask->get_component<engine::Renderer>()->materials()[0]->colour(), "mask");
    else
      expect_drawn_in(
          centre + build * Vec3(0, -0.02f, 0.125f),
          picture.find(" skin") != std::string::npos ? spray(TargetLook::kBodySpray) : c.DefaultBodyColor,
          "skin (the nose)");
    expect_drawn_in(
        centre + build * Vec3(0, 0.125f, 0.03f),
        picture.find(" hair") != std::string::npos ? spray(TargetLook::kHairSpray) : c.DefaultHairColor,
        "hair (the top of the head)");
    expect_drawn_in(
        {0.09f, 0.555f, 0.11f},
        picture.find(" shirt") != std::string::npos ? spray(TargetLook::kShirtSpray) : c.DefaultShirtColor,
        "shirt (the chest)");
  }
}

// The shop's people are many and tell apart at a glance: at least twelve customers, any two of whom differ in
// at least three of skin, hair colour, shirt, hair style, beard and the build of the face.
TEST_F(TargetPictureTest, TwelveCustomersAtLeastAndNoTwoAlike) {
  ASSERT_GE(clients->Client.size(), 12u);
  struct Look {
    Colour skin, hair, shirt;
    std::string style, beard, face;
  };
  std::vector<Look> looks;
  for (const auto& client : clients->Client) {
    const Customer& c = *client->get_component<Customer>();
    const SceneObject* head = c.DefaultHair->parent();
    const Vec3 build = head->transform().local_scale();
    const std::string beard = c.DefaultBeard && c.DefaultBeard->active_self()
                                  ? c.DefaultBeard->get_component<engine::Renderer>()->mesh
                                  : "";
    looks.push_back({c.DefaultBodyColor, c.DefaultHairColor, c.DefaultShirtColor,
                     c.DefaultHair->get_component<engine::Renderer>()->mesh, beard,
                     head->get_component<engine::Renderer>()->mesh +
                         ::testing::PrintToString(std::vector<float>{build.x, build.y, build.z})});
  }
  auto apart = [](const Colour& a, const Colour& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.15f;
  };
  for (std::size_t i = 0; i < looks.size(); ++i)
    for (std::size_t j = i + 1; j < looks.size(); ++j) {
      const Look &a = looks[i], &b = looks[j];
      const int differences = apart(a.skin, b.skin) + apart(a.hair, b.hair) + apart(a.shirt, b.shirt) +
                              (a.style != b.style) + (a.beard != b.beard) + (a.face != b.face);
      EXPECT_GE(differences, 3) << "customers " << i << " and " << j << " look alike";
    }
}

// A mask goes on over the hair: where the mask is, the picture shows the mask whatever colour the hair is,
// for every hair style the customers wear, the long styles and the mask's ears included.
TEST_F(TargetPictureTest, MasksGoOnOverTheHairWithoutCuttingThroughIt) {
  for (const auto& client : clients->Client) {
    Customer& c = *client->get_component<Customer>();
    const SceneObject* head = c.DefaultHair->parent();
    for (const auto& mask : c.animalface) {
      std::string kind = mask->name().substr(0, mask->name().find("Mask"));  // "Panda" of "PandaMask"
      for (char& ch : kind) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      const std::string picture = "customer " + client->name() + " " + kind + " mask";
      SCOPED_TRACE(picture + " on " + c.DefaultHair->name() + " for " + client->path());
      const Image shown = draw(*client, picture);
      const Colour hair = c.DefaultHairColor;
      c.DefaultHairColor = {0.1f, 0.95f, 0.1f, 1};
      const Image green = draw(*client, picture);
      c.DefaultHairColor = hair;
      const MeshData& m =
          MeshLibrary::mesh(MeshLibrary::id_of(mask->get_component<engine::Renderer>()->mesh));
      int seen = 0, under_hair = 0;
      for (const MeshVertex& v : m.vertices) {
        if (v.normal.z < 0.5f || v.position.y < 0.02f) continue;  // the upper front, where hair would fall
        const Vec3 at = head->transform().local_position() + head->transform().local_scale() * v.position;
        const engine::Vec2 px = PortraitRenderer::project(at);
        const Rgba pa = shown.at(static_cast<int>(px.x), static_cast<int>(px.y)),
                   pb = green.at(static_cast<int>(px.x), static_cast<int>(px.y));
        const Vec3 a = Vec3(pa.r, pa.g, pa.b) / 255.0f, b = Vec3(pb.r, pb.g, pb.b) / 255.0f;
        ++seen;
        if (glm::length(a - b) > 0.15f) ++under_hair;
      }
      ASSERT_GT(seen, 50);
      EXPECT_LT(under_hair, seen / 20) << "the hair cuts through the mask";
    }
  }
}

TEST_F(TargetPictureTest, EveryPictureAsksOnlyForWhatTheStandAndTheCustomerCanGive) {
  for (const auto& [customer, picture] : pictures()) {
    const TargetLook look = TargetLook::resolve(engine, *customer->get_component<Customer>(), picture);
    for (const std::string& u : look.unmet)
      ADD_FAILURE() << picture << " for " << customer->path() << ": " << u;
  }
  // The words, read against the first customer (short brown hair, a full beard, the three stand glasses).
  const Customer& first = *clients->Client[0]->get_component<Customer>();
  auto shown = [&](std::string_view picture) {
    std::set<std::string> names;
    const TargetLook look = TargetLook::resolve(engine, first, picture);
    for (const SceneObject* o : look.shown) names.insert(o->name());
    return names;
  };
  EXPECT_EQ(shown("customer male brown"), (std::set<std::string>{"ShortHair", "Beard"}));
  EXPECT_EQ(shown("customer male brown buzz beard"), (std::set<std::string>{"BuzzCut", "Beard"}));
  EXPECT_EQ(shown("customer male side part shaven sunglasses"),
            (std::set<std::string>{"SidePart", "SunGlasses"}));
  EXPECT_EQ(shown("customer mohawk glasses cat mask"),
            (std::set<std::string>{"Mohawk", "Beard", "RoundGlasses", "CatMask"}));
  EXPECT_EQ(shown("customer star glasses no beard"), (std::set<std::string>{"ShortHair", "StarGlasses"}));
  const TargetLook pink = TargetLook::resolve(engine, first, "customer male pink hair purple shirt");
  EXPECT_EQ(*pink.tint_of(first.DefaultHairMat.get()), spray(TargetLook::kHairSpray));
  EXPECT_EQ(*pink.tint_of(first.DefaultShirtMat.get()), spray(TargetLook::kShirtSpray));
  EXPECT_EQ(*pink.tint_of(first.DefaultBodyMat.get()), first.DefaultBodyColor);
  // What this customer cannot be given.
  for (std::string_view impossible :
       {"customer male pixie", "customer male brown moustache", "customer rabbit mask"})
    EXPECT_FALSE(TargetLook::resolve(engine, first, impossible).unmet.empty()) << "'" << impossible << "'";
  EXPECT_TRUE(TargetLook::resolve(engine, first, "customer male brown curly").unmet.size() == 1)
      << "curls are not among the first customer's styles";
}

TEST_F(TargetPictureTest, TheFrameShowsThePictureDrawnForTheSeatedCustomer) {
  MissionManager& missions = *engine.find_single<MissionManager>();
  for (int i = 0; i < 60 * 60 && !missions.ObjectivePanel->active_self(); ++i) engine.step(1.0 / 60);
  ASSERT_TRUE(missions.ObjectivePanel->active_self()) << "the customer never sat down";
  missions.Objectiveok();
  const ShaveSystem& shave = *engine.find_single<ShaveSystem>();
  for (int i = 0; i < 120; ++i) engine.step(1.0 / 60);  // the frame's animation settles
  renderer.render(engine, {kWidth, kHeight}, 3);
  const Image screen = capture_frame(kWidth, kHeight);
  const std::string picture = shave.pictureimage->picture.name;
  ASSERT_NE(renderer.portraits().texture(picture), nullptr) << picture;
  const Image portrait = draw(*read_game_view(engine).customer, picture);
  const auto r = CanvasLayout::animated_rect(engine, shave.pictureimage->object());
  ASSERT_GT(r.size.x, 30);
  // Points across the picture on screen have the portrait's colours there.
  int close = 0, points = 0;
  for (float v = 0.2f; v < 0.85f; v += 0.1f)
    for (float u = 0.2f; u < 0.85f; u += 0.1f) {
      const Rgba s =
          screen.at(static_cast<int>(r.min.x + u * r.size.x), static_cast<int>(r.min.y + v * r.size.y));
      const Rgba p = portrait.at(static_cast<int>(u * PortraitRenderer::kWidth),
                                 static_cast<int>(v * PortraitRenderer::kHeight));
      ++points;
      if (std::abs(s.r - p.r) + std::abs(s.g - p.g) + std::abs(s.b - p.b) < 40) ++close;
    }
  EXPECT_GT(close, points * 3 / 4);
}

}  // namespace
}  // namespace app::media
