// Which controls each moment of the hand and the aim switches, and which it leaves as they were.
#include <array>
#include <string>

#include "GameplayFixture.h"
#include "gameplay/ShaveSystem.h"
#include "state/PrefKeys.h"

namespace {

using Moment = ControlPanel::Moment;

// Loads a small scene whose ShaveSystem is wired to five controls and drives the panel it owns.
// Each moment is shown twice, once with the four hand controls hidden and once with them shown,
// and the result is read back as a four-letter word. Comparing the two words tells a control that
// is switched from one that is left as it was.
class ControlPanelTest : public GameplayFixture {
 protected:
  void SetUp() override {
    load(R"({"objects": [
        {"name": "Shop", "components": [{"class": "ShaveSystem", "PickButton": "pick", "UseButton": "use",
            "ThrowButton": "throw", "PlayerJoyStick": "stick", "GlassesStandRotate": "rotate"}]},
        {"id": "pick", "name": "Pick"}, {"id": "use", "name": "Use"}, {"id": "throw", "name": "Throw"},
        {"id": "stick", "name": "Stick"}, {"id": "rotate", "name": "Rotate"}]})");
  }
  ControlPanel& controls() { return engine.find_single<ShaveSystem>()->controls(); }
  void set_all(bool shown) {
    for (const char* name : kControls) object(name).set_active(shown);
  }
  /// The controls that show, as a word of P, U, T and S (Pick, Use, Throw, joystick); "-" for a hidden one.
  std::string shown() {
    std::string word;
    for (const char* name : kControls) word += object(name).active_self() ? name[0] : '-';
    return word;
  }
  // The order gives the positions in the word. Rotate is left out, so set_all and shown never
  // touch it.
  static constexpr std::array<const char*, 4> kControls = {"Pick", "Use", "Throw", "Stick"};
};

TEST_F(ControlPanelTest, EachMomentSwitchesItsOwnControlsAndKeepsTheRest) {
  struct Case {
    Moment moment;
    int tutorial_complete;
    const char* from_hidden;
    const char* from_shown;
  };
  // A position that reads the same in both words was switched; one that differs was left alone.
  // HoldingStandItem with 0 gives "-U--" and "-U-S": Pick and Throw go off, Use goes on, the
  // joystick stays as it was.
  for (const Case& c : {
           Case{Moment::AimAtItem, 0, "P---", "PUTS"},
           Case{Moment::AimAtFinish, 0, "-U--", "PUTS"},
           Case{Moment::AimAtOther, 0, "----", "--TS"},
           Case{Moment::HoldingStandItem, 0, "-U--", "-U-S"},  // the first mission offers no Throw
           Case{Moment::HoldingStandItem, 1, "-UT-", "-UTS"},
           Case{Moment::HoldingWornMask, 0, "-UT-", "-UTS"},
           Case{Moment::HandEmptied, 0, "----", "P--S"},
           Case{Moment::AtWork, 0, "----", "P---"},
       }) {
    engine.prefs().set_int(PrefKeys::TutorialComplete, c.tutorial_complete);
    set_all(false);
    controls().show(c.moment);
    EXPECT_EQ(shown(), c.from_hidden) << "moment " << static_cast<int>(c.moment) << ", all hidden before";
    set_all(true);
    controls().show(c.moment);
    EXPECT_EQ(shown(), c.from_shown) << "moment " << static_cast<int>(c.moment) << ", all shown before";
  }
}

TEST_F(ControlPanelTest, TheStandControlsFollowTheAimAndNothingElse) {
  controls().show_stand_controls(false);
  EXPECT_FALSE(object("Rotate").active_self());
  // This leaves Rotate hidden by the call above, so the next call has to switch it on by itself.
  set_all(false);
  controls().show_stand_controls(true);
  EXPECT_TRUE(object("Rotate").active_self());
  EXPECT_EQ(shown(), "----");
  controls().show(Moment::HandEmptied);
  EXPECT_TRUE(object("Rotate").active_self()) << "no moment of the hand touches the stand's controls";
}

}  // namespace
