// STUB - replaced by the scene loader work
#include "platform/scene/SceneLoader.h"
namespace engine {
SceneLoadResult SceneLoader::load_file(const std::filesystem::path& f) { return {nullptr, {f.string() + ": not implemented"}}; }
SceneLoadResult SceneLoader::load_text(const std::string&, const std::filesystem::path& f) { return load_file(f); }
}  // namespace engine
