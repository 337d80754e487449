#include "app/desktop/DesktopFrontEnd.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

// Weak, so that a program without the front end links: there the address is null and the module is
// loaded instead. The module's own copy is never bound to this reference (it is loaded privately).
extern "C" const app::DesktopFrontEnd* barbershop_desktop_front_end() __attribute__((weak));

namespace app {

namespace {

constexpr const char* kModuleName = "barbershop-desktop.so";
constexpr const char* kEntryName = "barbershop_desktop_front_end";

// Beside the running executable, wherever the build or the install put the two.
std::filesystem::path module_path() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return kModuleName;  // then dlopen's own search: only a broken /proc gets here
  return exe.parent_path() / kModuleName;
}

const DesktopFrontEnd* load_module(std::string& error) {
  const std::filesystem::path path = module_path();
  const std::string failed = "the desktop front end (" + path.string() + ") could not be loaded: ";
  // Every symbol bound now, so that a module built against another executable fails here with the
  // name it misses rather than in the middle of a frame.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    // The loader's message starts with the path, which the error already names.
    const char* reason = dlerror();
    std::string why = reason ? reason : "unknown error";
    if (why.starts_with(path.string() + ": ")) why.erase(0, path.string().size() + 2);
    error = failed + why;
    return nullptr;
  }
  dlerror();
  void* entry = dlsym(module, kEntryName);
  const DesktopFrontEnd* front_end =
      entry ? reinterpret_cast<const DesktopFrontEnd* (*)()>(entry)() : nullptr;
  if (!front_end || !front_end->run_desktop || !front_end->run_drawn_headless) {
    error = failed + "it has no " + kEntryName;
    dlclose(module);
    return nullptr;
  }
  return front_end;  // the module stays loaded until the process ends
}

}  // namespace

const DesktopFrontEnd* DesktopFrontEnd::load(std::string& error) {
  if (barbershop_desktop_front_end) return barbershop_desktop_front_end();
  static std::string load_error;
  static const DesktopFrontEnd* const loaded = load_module(load_error);
  if (!loaded) error = load_error;
  return loaded;
}

}  // namespace app
