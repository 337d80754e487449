#pragma once
// The one place that decides which of the player's controls show: Pick, Use,
// Throw, the joystick and the stand's rotate controls. ShaveSystem owns it (the
// scene names the controls on ShaveSystem); the other behaviours say what the
// hand and the aim are doing, and the panel switches the controls that fit.
#include <array>
#include <cstddef>

#include "platform/object/Component.h"
#include "platform/object/SceneObject.h"

class ControlPanel {
 public:
  using ObjectRef = engine::Ref<engine::SceneObject>;

  /// What the hand and the aim are doing when the controls change.
  enum class Moment {
    AimAtItem,         // the aim meets a stand item or a worn mask
    AimAtFinish,       // the aim meets the finish object
    AimAtOther,        // the aim meets anything else
    HoldingStandItem,  // a stand item was picked
    HoldingWornMask,   // a mask was taken off the customer
    HandEmptied,       // the held object was thrown back or put on the customer
    AtWork,            // Use carried a hand tool to its working pose
  };

  /// `owner` reads the stored keys; the references are the owner's own fields, read at each change.
  ControlPanel(const engine::Component& owner, const ObjectRef& pick, const ObjectRef& use,
               const ObjectRef& throw_button, const ObjectRef& joystick, const ObjectRef& stand_controls);

  /// Switches the controls that the moment decides, in the order of its row; the others keep their state.
  void show(Moment moment);
  /// The stand's rotate controls show while the aim is on the stand.
  void show_stand_controls(bool at_stand);

 private:
  enum class Control { Pick, Use, Throw, Joystick };
  enum class Switch {
    On,
    Off,
    AfterTutorial,  // on once the tutorial is complete: the first mission leads from Pick straight to Use
  };
  struct Step {
    Control control;
    Switch to;
  };
  // The steps run in the order written: an object switched on joins the frame's update order at that
  // point, so a row keeps the order the game has always switched its controls in.
  struct Row {
    Moment moment;
    std::array<Step, 3> steps;
    std::size_t count;
  };
  // clang-format off
  static constexpr Row kRows[] = {
      {Moment::AimAtItem,        {{{Control::Pick, Switch::On}}}, 1},
      {Moment::AimAtFinish,      {{{Control::Use, Switch::On}}}, 1},
      {Moment::AimAtOther,       {{{Control::Pick, Switch::Off}, {Control::Use, Switch::Off}}}, 2},
      {Moment::HoldingStandItem, {{{Control::Use, Switch::On}, {Control::Throw, Switch::AfterTutorial},
                                   {Control::Pick, Switch::Off}}}, 3},
      {Moment::HoldingWornMask,  {{{Control::Use, Switch::On}, {Control::Throw, Switch::On},
                                   {Control::Pick, Switch::Off}}}, 3},
      {Moment::HandEmptied,      {{{Control::Use, Switch::Off}, {Control::Throw, Switch::Off}}}, 2},
      // Nothing shows the joystick again in this scene, on purpose: from the first Use on the game places
      // the player itself, and the next customer's scene load brings the joystick back.
      {Moment::AtWork,           {{{Control::Joystick, Switch::Off}, {Control::Use, Switch::Off},
                                   {Control::Throw, Switch::Off}}}, 3},
  };
  // clang-format on
  static constexpr bool rows_in_order();

  const ObjectRef& control(Control c) const;

  const engine::Component& owner_;
  const ObjectRef& pick_;
  const ObjectRef& use_;
  const ObjectRef& throw_;
  const ObjectRef& joystick_;
  const ObjectRef& stand_controls_;
};
