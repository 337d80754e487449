// The shop's event channel on its own, and MissionManager hearing the shop through it.
#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "gameplay/EventChannel.h"
#include "gameplay/ShaveSystem.h"
#include "gameplay/ToolID.h"
#include "state/PrefKeys.h"

namespace {

class EventChannelTest : public GameplayFixture {
 protected:
  // A handler has no captures, so what the listeners hear goes here.
  static inline std::vector<std::string> heard;
  // The list is static and outlives each test, so it is emptied before every one.
  void SetUp() override { heard.clear(); }

  engine::Component& listener(const std::string& name) {
    return engine.create_object(name).add_component<ToolID>();  // any component can listen
  }
  static void note(engine::Component& c, GameEvent e) {
    // An entry joins the object's name and the event's number, as in "first:3".
    heard.push_back(c.object().name() + ":" + std::to_string(static_cast<int>(e)));
  }
  static void note_twice(engine::Component& c, GameEvent e) {
    note(c, e);
    note(c, e);
  }
};

TEST_F(EventChannelTest, ListenersHearInTheOrderTheySubscribedOnceEach) {
  EventChannel channel;
  engine::Component& first = listener("first");
  engine::Component& second = listener("second");
  channel.subscribe(first, note_twice);
  channel.subscribe(second, note);
  // Had note_twice stayed, "first:3" would appear twice; had the listener been added again, it
  // would also follow "second:3".
  channel.subscribe(first, note);  // again: the new handler, not a second place in the list
  channel.raise(GameEvent::ToolUsed);
  EXPECT_EQ(heard, (std::vector<std::string>{"first:3", "second:3"}));
}

TEST_F(EventChannelTest, ADisabledListenerHearsAndADestroyedOneIsSkipped) {
  EventChannel channel;
  engine::Component& off = listener("off");
  engine::Component& gone = listener("gone");
  // The listener to be destroyed subscribes first, so the channel must get past it to reach the
  // other one.
  channel.subscribe(gone, note);
  channel.subscribe(off, note);
  off.object().set_active(false);
  engine.destroy(gone.object());
  frames(1);
  channel.raise(GameEvent::TaskDone);
  EXPECT_EQ(heard, (std::vector<std::string>{"off:4"}));
}

TEST_F(EventChannelTest, TheTutorialHearsTheShopThroughShaveSystemsChannel) {
  load_mini_shop();
  EventChannel& shop = engine.find_single<ShaveSystem>()->events();
  struct Step {
    GameEvent event;
    const char* prompt;
    bool shown;
  };
  // The order matters: each event starts from the prompts the one before left, so T4 is shown by
  // ToolPicked and then hidden by ToolUsed.
  for (const Step& s : {Step{GameEvent::AimedAtItem, "T3", true}, Step{GameEvent::ToolPicked, "T4", true},
                        Step{GameEvent::ToolUsed, "T4", false}, Step{GameEvent::TaskDone, "T5", true},
                        Step{GameEvent::FinishChecked, "T5", false}}) {
    shop.raise(s.event);
    EXPECT_EQ(object(s.prompt).active_self(), s.shown) << "after event " << static_cast<int>(s.event);
  }
  EXPECT_TRUE(object("Approve").active_self()) << "the first mission completes at the check";
  // Coins, progress and the panel are checked only after this event, which follows the approval.
  shop.raise(GameEvent::CompletePanelDue);
  EXPECT_EQ(prefs(PrefKeys::Coin), 100);
  EXPECT_EQ(prefs(PrefKeys::Tutorial), 1);
  EXPECT_TRUE(object("Complete").active_self());
}

}  // namespace
