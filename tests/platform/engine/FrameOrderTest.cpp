// The frame order written in Engine.h, pinned by a probe that records every callback.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/object/ClassBuilder.h"
#include "platform/state/PreferenceStore.h"
#include "platform/time/Routine.h"

namespace engine {
namespace {

// Pins the order of work in a frame: a probe component adds a word to one shared list in each
// callback, and the list is compared after a step. The list must outlive the engine, whose
// teardown can still reach the probe. The other test checks that a preference is committed by the
// frame's end and found by a second engine.
std::vector<std::string>* g_order = nullptr;

class OrderProbe : public Component {
 public:
  static void describe(ClassBuilder<OrderProbe>& c) { c.operation("delayed", &OrderProbe::delayed); }
  void on_first_frame() override { note("first"); }
  void on_update() override {
    note("update");
    // Destruction waits for the end of the frame: late is still noted, then disable and destroy.
    if (destroy_in_update) engine().destroy(object());
  }
  void on_late_update() override { note("late"); }
  void on_disable() override { note("disable"); }
  void on_destroy() override { note("destroy"); }
  void delayed() { note("delayed"); }
  void note(const std::string& what) {
    if (g_order) g_order->push_back(what);
  }
  bool destroy_in_update = false;
};
BARBER_REGISTER(OrderProbe);

Routine tick(OrderProbe& p) {
  for (;;) {
    // Waiting comes first, so starting the routine notes nothing by itself.
    co_await next_frame();
    p.note("routine");
  }
}

TEST(FrameOrderTest, FirstFrameUpdateRoutinesDelayedCallsLateThenDestruction) {
  std::vector<std::string> order;
  g_order = &order;
  {
    Engine engine;
    SceneObject& o = engine.create_object("probe");
    OrderProbe& p = o.add_component<OrderProbe>();
    p.start_routine(tick(p));
    // Even with no delay the call waits for its place in the frame, and it runs once: the second
    // list lacks it.
    p.invoke("delayed", 0);
    engine.step(1.0 / 60);
    EXPECT_THAT(order, ::testing::ElementsAre("first", "update", "routine", "delayed", "late"));
    order.clear();
    p.destroy_in_update = true;
    engine.step(1.0 / 60);
    EXPECT_THAT(order, ::testing::ElementsAre("update", "routine", "late", "disable", "destroy"));
  }
  g_order = nullptr;
}

TEST(FrameOrderTest, PreferenceChangesAreCommittedAtTheEndOfTheFrame) {
  // The process id keeps test runs at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("frame-order-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    EngineSetup setup;
    setup.data_dir = dir;
    Engine engine(std::move(setup));
    engine.prefs().set_int("Coin", 100);
    EXPECT_TRUE(engine.prefs().dirty());
    engine.step(1.0 / 60);
    EXPECT_FALSE(engine.prefs().dirty());
  }
  {
    EngineSetup setup;
    setup.data_dir = dir;
    Engine engine(std::move(setup));
    EXPECT_EQ(engine.prefs().get_int("Coin"), 100);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
