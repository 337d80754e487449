#pragma once
// Reads every picture and sound name a scene's objects give (any field that
// holds one, in arrays and tables too) the way the drawing and the mixer will,
// and says which words of them nothing reads, and which Renderer names a mesh
// that does not exist, so that `barbershop --validate` names a misspelt word
// and where it is instead of the game painting or playing something else.
// The drawing runs it on each scene as it goes live, which reads every name
// into its recipe then rather than at the first frame that shows it.
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace app::media {

class AssetNameCheck {
 public:
  /// Every fault of the names the objects' components hold, each "object path: Class.field: message".
  static std::vector<std::string> check(const std::vector<std::unique_ptr<engine::SceneObject>>& objects);
  /// The same for every object of the engine's live scenes.
  static std::vector<std::string> check(const engine::Engine& engine);
};

}  // namespace app::media
