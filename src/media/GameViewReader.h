#pragma once
// Fills the game's read-only view for the drawing (gameplay/GameView.h) from
// the game's objects: the one place of the front end that reads the game's own
// systems, so that the drawing follows whatever shape they take. The
// customer is ClientSystem.Client[ClientSpawnRandom], read without a word in
// the log when the index is out of range (drawing asks every frame).
#include "gameplay/GameView.h"

namespace engine {
class Engine;
}  // namespace engine

namespace app::media {

/// The view of the game as it stands; allocates nothing.
GameView read_game_view(const engine::Engine& engine);

}  // namespace app::media
