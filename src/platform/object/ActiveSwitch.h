#pragma once
// Lets controls and events switch an object on and off through their wiring,
// as scene data writes it ({"object": "note", "class": "ActiveSwitch",
// "operation": "show"}). Wiring reaches a component whatever its object's
// state, so a switch on a hidden object can show it.
#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

namespace engine {

class ActiveSwitch : public Component {
 public:
  static void describe(ClassBuilder<ActiveSwitch>& c) {
    c.operation("show", &ActiveSwitch::show).operation("hide", &ActiveSwitch::hide);
  }

  /// Activates the own object.
  void show();
  /// Deactivates the own object.
  void hide();
};

}  // namespace engine
