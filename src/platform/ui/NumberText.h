#pragma once
// Numbers as the game's labels show them. Its "F0" format gives a whole number
// with halves rounded away from zero (12.5 shows 13), where printf's "%.0f"
// rounds them to even (12); a label built every frame allocates nothing here.
#include <cstddef>

namespace engine {

/// `value` as a whole number, halves away from zero ("F0"), into `out`; returns `out`.
const char* whole_number_text(double value, char (&out)[32]);

}  // namespace engine
