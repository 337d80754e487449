#pragma once
// A control or event wired to a public operation, as scene data writes it:
//   {"object": "pauseButton", "class": "ShaveSystem", "operation": "PausePanelFun", "argument": 0}
#include <string>

#include "platform/object/Component.h"

namespace engine {

struct Wiring {
  Ref<Component> target;
  const OperationInfo* operation = nullptr;
  int argument = 0;

  /// Runs the operation, whatever the target's active state; a target that is gone is skipped.
  /// Returns false when nothing ran.
  bool invoke() const;
  /// "ShaveSystem.PausePanelFun(0)", for logs and scripts.
  std::string describe() const;
};

/// Runs every wiring of a list in order (a button press, a path's end).
void invoke_all(const std::vector<Wiring>& wirings);

}  // namespace engine
