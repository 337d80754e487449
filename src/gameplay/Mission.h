#pragma once
// One row of the mission table.
#include <cstdint>
#include <string>

#include "platform/base/Math.h"
#include "platform/object/FieldTypes.h"
#include "platform/ui/Picture.h"

struct Mission {
  static constexpr const char* kStructName = "Mission";
  static void describe(engine::StructBuilder<Mission>& s) {
    s.field("MissionID", &Mission::MissionID)
        .field("MissionObjective", &Mission::MissionObjective)
        .field("TaskReward", &Mission::TaskReward)
        .field("picture", &Mission::picture)
        .field("clientbodycolor", &Mission::clientbodycolor)
        .field("clienthaircolor", &Mission::clienthaircolor)
        .field("clientclothcolor", &Mission::clientclothcolor);
  }

  /// While the tutorial is not complete, a completion check completes only missions 0, 1 and 2.
  std::int32_t MissionID = 0;
  /// Typed onto the objective panel.
  std::string MissionObjective;
  /// Not read: the reward is always 100 coins.
  std::int32_t TaskReward = 0;
  /// Target picture while the tutorial is not complete.
  engine::Picture picture;
  engine::Colour clientbodycolor;
  engine::Colour clienthaircolor;
  engine::Colour clientclothcolor;
};
