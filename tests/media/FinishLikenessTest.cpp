// The likeness at the finish is drawn on the complete panel while it is open,
// for the target picture the customer was shown (a beard shaved since counts
// against a picture that keeps it), and drawing it changes no stored value.
#include <gtest/gtest.h>

#include "../support/GlFixture.h"
#include "gameplay/ClientSystem.h"
#include "gameplay/Customer.h"
#include "gameplay/MissionManager.h"
#include "media/FrameRenderer.h"
#include "platform/animation/AnimationController.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/state/PreferenceStore.h"
#include "platform/ui/UiSystem.h"
#include "state/PrefKeys.h"

namespace app::media {
namespace {

class FinishLikenessTest : public GlFixture {};

TEST_F(FinishLikenessTest, ShowsOnTheOpenCompletePanelForThePictureShownAndTouchesNoStoredValue) {
  FrameRenderer renderer;
  std::string error;
  ASSERT_TRUE(renderer.init(window->shader_header(), error)) << error;
  engine::Engine engine;
  engine::SceneLoadResult scene = engine::SceneLoader::load_file(BARBER_SCENES "/ShaveGamePlay.json");
  ASSERT_TRUE(scene.ok()) << scene.errors.front();
  engine.adopt(std::move(scene.scene));
  engine.ui().set_screen_size({kWidth, kHeight});
  auto* clients = engine.find_single<ClientSystem>();
  auto* missions = engine.find_single<MissionManager>();
  ASSERT_TRUE(clients && missions);
  engine::SceneObject& customer = *clients->Client[0];
  const auto* anim = customer.get_component<engine::AnimationController>();
  double now = 0;
  auto frame = [&] {
    engine.step(1.0 / 60);
    renderer.render(engine, {kWidth, kHeight}, now += 1.0 / 60);
  };
  for (int i = 0; i < 60 * 60 && !anim->get_bool("sitman"); ++i) engine.step(1.0 / 60);
  ASSERT_TRUE(anim->get_bool("sitman"));
  frame();  // the target picture is up
  EXPECT_EQ(renderer.finish_likeness().shown(), nullptr) << "nothing before the finish";

  // The beard the first picture keeps is shaved off, then the panel opens.
  const Customer& c = *customer.get_component<Customer>();
  ASSERT_TRUE(c.DefaultBeard && c.DefaultBeard->active_self());
  c.DefaultBeard->set_active(false);
  const int coins = engine.prefs().get_int(PrefKeys::Coin);
  missions->CompletePanel->set_active(true);
  frame();
  const Likeness* shown = renderer.finish_likeness().shown();
  ASSERT_NE(shown, nullptr);
  EXPECT_LT(shown->score(), 1.0f);
  bool beard_wrong = false;
  for (const Likeness::Part& p : shown->parts) beard_wrong |= p.name == "beard" && !p.matches;
  EXPECT_TRUE(beard_wrong) << "the shaved beard counts against the picture that keeps it";
  EXPECT_EQ(engine.prefs().get_int(PrefKeys::Coin), coins) << "the likeness pays nothing";

  missions->CompletePanel->set_active(false);
  frame();
  EXPECT_EQ(renderer.finish_likeness().shown(), nullptr) << "gone with the panel";
}

}  // namespace
}  // namespace app::media
