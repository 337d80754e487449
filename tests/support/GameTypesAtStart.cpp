// Test programs of the game: the engine's and the game's classes are registered before any test runs,
// as the game's main does.
#include "game/GameTypes.h"

namespace {
[[maybe_unused]] const bool registered = (register_game_types(), true);
}  // namespace
