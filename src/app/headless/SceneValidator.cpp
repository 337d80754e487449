/*
 * Loads each scene file, then checks the asset names in those that loaded, and folds the results
 * into one exit code. A bad file does not stop the loop, so one run reports the errors of every
 * file.
 */
#include "app/headless/SceneValidator.h"

#include "media/AssetNameCheck.h"
#include "platform/scene/SceneLoader.h"

namespace app {

int SceneValidator::run(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
  if (files.empty()) {
    err << "usage: barbershop --validate FILE...\n";
    return kInvalid;
  }
  bool all_valid = true;
  for (const std::string& file : files) {
    const engine::SceneLoadResult result = engine::SceneLoader::load_file(file);
    for (const std::string& e : result.errors) err << e << '\n';
    std::vector<std::string> names;
    // The scene is read only when the load succeeded; otherwise names stays empty and result.ok()
    // alone marks the file as bad.
    if (result.ok()) names = media::AssetNameCheck::check(result.scene->objects);
    for (const std::string& e : names) err << file << ": " << e << '\n';
    if (result.ok() && names.empty()) {
      out << "OK " << file << '\n';
    } else {
      all_valid = false;
    }
  }
  out.flush();
  err.flush();
  return all_valid ? kAllValid : kInvalid;
}

}  // namespace app
