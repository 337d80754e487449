// Scene file text in; a list of errors that each name the file, or a built scene out, which then runs a
// few frames with the game's behaviours on it. Prefab files are those of the game's scenes folder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/StagedScene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::SceneLoadResult result = engine::SceneLoader::load_text(text, BARBER_SCENES "/Fuzzed.json");
  if (result.ok() != result.errors.empty()) __builtin_trap();
  for (const std::string& error : result.errors)
    if (error.rfind(BARBER_SCENES "/", 0) != 0) __builtin_trap();  // every error names its file
  if (!result.ok()) return 0;
  engine::Engine engine;
  engine.adopt(std::move(result.scene));
  for (int frame = 0; frame < 3; ++frame) engine.step(1.0 / 60);
  return 0;
}
