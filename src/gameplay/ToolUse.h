#pragma once
// What the player's hand last picked, stored as a 32-bit integer.
#include <cstdint>

#include "platform/reflect/EnumNames.h"

// Scene data and scripts give these by name or by number, so the order is kept: new ones go last.
BARBER_ENUM(ToolUse, None, scissor, razor, shaverazor, comb, bodyspray, hairspray, hairdry, cutter,
            shirtspray, animalface, glasses, complete);

/// The tools that Use carries to a working pose (scissors to shirt spray).
inline bool is_hand_tool(ToolUse t) {
  return t >= ToolUse::scissor && t <= ToolUse::shirtspray;
}
