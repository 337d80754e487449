/*
 * Turns a gameplay moment into control changes by running that moment's row of kRows, which is
 * picked directly by the enum's value. The panel keeps references to its owner and the owner's
 * fields, so it must not outlive them.
 */
#include "gameplay/ControlPanel.h"

#include "platform/engine/Engine.h"
#include "platform/object/Checked.h"
#include "platform/state/PreferenceStore.h"
#include "state/PrefKeys.h"

constexpr bool ControlPanel::rows_in_order() {
  for (std::size_t i = 0; i < std::size(kRows); ++i)
    if (static_cast<std::size_t>(kRows[i].moment) != i || kRows[i].count > kRows[i].steps.size())
      return false;
  // AtWork must stay the last Moment for this count to cover the enum: its value is 6, so 7 rows
  // are required.
  return std::size(kRows) == static_cast<std::size_t>(Moment::AtWork) + 1;
}

ControlPanel::ControlPanel(const engine::Component& owner, const ObjectRef& pick, const ObjectRef& use,
                           const ObjectRef& throw_button, const ObjectRef& joystick,
                           const ObjectRef& stand_controls)
    : owner_(owner),
      pick_(pick),
      use_(use),
      throw_(throw_button),
      joystick_(joystick),
      stand_controls_(stand_controls) {}

const ControlPanel::ObjectRef& ControlPanel::control(Control c) const {
  switch (c) {
    case Control::Pick:
      return pick_;
    case Control::Use:
      return use_;
    case Control::Throw:
      return throw_;
    case Control::Joystick:
      break;
  }
  return joystick_;
}

void ControlPanel::show(Moment moment) {
  static_assert(rows_in_order(), "kRows has one row per Moment, in the order of Moment");
  const Row& row = kRows[static_cast<std::size_t>(moment)];
  for (std::size_t i = 0; i < row.count; ++i) {
    const Step& step = row.steps[i];
    // Before the tutorial is complete, AfterTutorial switches the control off instead of leaving
    // it alone, so picking a stand item then hides Throw.
    const bool on =
        step.to == Switch::On || (step.to == Switch::AfterTutorial &&
                                  owner_.engine().prefs().get_int(PrefKeys::TutorialComplete) == 1);
    engine::set_active(control(step.control), on);
  }
}

void ControlPanel::show_stand_controls(bool at_stand) {
  engine::set_active(stand_controls_, at_stand);
}
