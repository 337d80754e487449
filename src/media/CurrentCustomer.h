#pragma once
// The customer the shop is serving: ClientSystem.Client[ClientSpawnRandom],
// read without a word in the log when the index is out of range (drawing asks
// every frame).
namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace app::media {

/// The current customer (an object with a Customer), or nullptr when the scene has none.
const engine::SceneObject* current_customer(const engine::Engine& engine);

}  // namespace app::media
