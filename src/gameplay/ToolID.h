#pragma once
// Identity data on every object that can be picked: stand items and the masks customers wear.
#include <cstdint>

#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"

class ToolID : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<ToolID>& c);

  /// Index of the hand copy in ShaveSystem.PlayerTool and of its pose in PlayerToolPos.
  std::int32_t toolid = 0;
  /// Index into ShaveSystem.HandAnimalFace and the customer's animalface array.
  std::int32_t animalfaceid = 0;
  /// Index into ShaveSystem.HandGlasses and the customer's glasses array.
  std::int32_t glassesid = 0;
  /// True while this mask was taken off the customer and is held.
  bool animalgrab = false;
};
