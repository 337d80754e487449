// A command line of any bytes (arguments split at NUL): the desktop options and then the app's are read
// from it as main does. Whatever it holds, the reading ends with the options taken or an error that
// says what is wrong, never a crash, and a refused line always says why.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/desktop/DesktopOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args{"barbershop"};
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (!current.empty()) args.push_back(current);
  std::string error;
  app::DesktopOptions desktop;
  if (!app::DesktopOptions::extract(args, desktop, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  app::AppOptions options;
  if (!options.parse(static_cast<int>(argv.size()), argv.data(), error) && error.empty()) __builtin_trap();
  return 0;
}
