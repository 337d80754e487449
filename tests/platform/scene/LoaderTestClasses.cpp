/*
 * Gives the loader tests their file helpers, a temporary directory that lives as long as its
 * object and a reader for whole files, and registers the test behaviours with the engine under
 * unqualified names.
 */
#include "LoaderTestClasses.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace loader_test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "scene-loader-XXXXXX").string();
  // mkdtemp() replaces the X's in place, so it needs a writable string, which then holds the real
  // path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form reports failure without throwing, as a destructor must not.
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(const std::string& name, const std::string& text) const {
  const std::filesystem::path file = path_ / name;
  std::filesystem::create_directories(file.parent_path());
  // The unnamed stream closes at the end of this statement, so the text is written out before the
  // path is returned.
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace loader_test

namespace engine {
using loader_test::LoaderAppliance;
using loader_test::LoaderButton;
using loader_test::LoaderClient;
using loader_test::LoaderTool;
BARBER_REGISTER(LoaderTool);
BARBER_REGISTER(LoaderClient);
BARBER_REGISTER(LoaderButton);
BARBER_REGISTER(LoaderAppliance);
}  // namespace engine
