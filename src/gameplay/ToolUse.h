#pragma once
// What the player's hand last picked, stored as a 32-bit integer.
#include <cstdint>

#include "platform/reflect/EnumNames.h"

enum class ToolUse : std::int32_t {
  None = 0,
  scissor = 1,
  razor = 2,
  shaverazor = 3,
  comb = 4,
  bodyspray = 5,
  hairspray = 6,
  hairdry = 7,
  cutter = 8,
  shirtspray = 9,
  animalface = 10,
  glasses = 11,
  complete = 12,
};

BARBER_ENUM_NAMES(ToolUse, {"None", 0}, {"scissor", 1}, {"razor", 2}, {"shaverazor", 3}, {"comb", 4},
                  {"bodyspray", 5}, {"hairspray", 6}, {"hairdry", 7}, {"cutter", 8}, {"shirtspray", 9},
                  {"animalface", 10}, {"glasses", 11}, {"complete", 12});

/// The tools that Use carries to a working pose (scissors to shirt spray).
inline bool is_hand_tool(ToolUse t) {
  return t >= ToolUse::scissor && t <= ToolUse::shirtspray;
}
