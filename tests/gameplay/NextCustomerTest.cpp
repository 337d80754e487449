// After the first mission, every start of the shop brings a random customer whose target picture is
// one of that customer's own.
#include <set>

#include <gtest/gtest.h>

#include "gameplay/ClientSystem.h"
#include "gameplay/Customer.h"
#include "gameplay/ShaveSystem.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/state/PreferenceStore.h"
#include "platform/ui/UiImage.h"
#include "state/PrefKeys.h"

namespace {

// Starts the real gameplay scene once per seed, waits for the customer to sit, and checks that the
// picture on show belongs to that customer. Every seed gets a new engine with its own preferences
// and log, so a "StatucCheck;" from an earlier start cannot end the wait early. The customer
// indexes gathered over all seeds then show that the choice varies.
TEST(NextCustomerTest, ARandomCustomerWithOneOfItsOwnPictures) {
  std::set<int> customers;
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    engine::EngineSetup setup;
    setup.seed = seed;
    engine::Engine engine(std::move(setup));
    engine.prefs().set_int(PrefKeys::Tutorial, 1);
    engine.prefs().set_int(PrefKeys::TutorialComplete, 1);
    engine.prefs().set_int(PrefKeys::MissionNumber, 1);
    engine::SceneLoadResult scene = engine::SceneLoader::load_file(BARBER_SCENES "/ShaveGamePlay.json");
    ASSERT_TRUE(scene.ok());
    engine.adopt(std::move(scene.scene));
    // At most 1800 steps of 1/60 s, or 30 s of game time.
    for (int i = 0; i < 30 * 60 && !engine.log().memory().contains("StatucCheck;"); ++i)
      engine.step(1.0 / 60);
    ASSERT_TRUE(engine.log().memory().contains("StatucCheck;")) << "the customer never sat down";

    auto& clients = *engine.find_single<ClientSystem>();
    engine::SceneObject* customer = clients.current_customer();
    ASSERT_NE(customer, nullptr);
    customers.insert(clients.ClientSpawnRandom);
    const Customer& look = *customer->get_component<Customer>();
    const std::string shown = engine.find_single<ShaveSystem>()->pictureimage->picture.name;
    bool own = false;
    for (const engine::Picture& p : look.customersprite) own = own || p.name == shown;
    EXPECT_TRUE(own) << customer->path() << " shows '" << shown << "', not one of its own pictures";
  }
  // Repeated indexes collapse in the set, so eight starts that brought only customers 0 and 2
  // would give size 2 and fail.
  EXPECT_GT(customers.size(), 2u) << "eight starts bring more than two different customers";
}

}  // namespace
