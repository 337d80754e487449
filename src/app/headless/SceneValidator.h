#pragma once
// `barbershop --validate FILE...`: checks scene files without running them, for
// designers and for the build: what the loader refuses, and every word of a
// picture or sound name that nothing reads. Every error goes to the error
// stream as "file: path: message", one "OK file" line per good file to the
// output.
#include <ostream>
#include <string>
#include <vector>

namespace app {

class SceneValidator {
 public:
  /// Exit code when every file is a valid scene.
  static constexpr int kAllValid = 0;
  /// Exit code when a file is not, or when no file was given.
  static constexpr int kInvalid = 2;

  /// Checks each file in turn and returns the process exit code.
  static int run(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);
};

}  // namespace app
