#pragma once
// Counts the taps that reach its object through the engine's tap path.
#include <cstdint>

#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

class TapCounter : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<TapCounter>& c);
  std::int32_t taps = 0;
  void on_tap() override;
};
