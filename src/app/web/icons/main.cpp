// Paints the page's icons into a folder at build time, with the game's own
// picture code (AppIcon): icon-192.png and icon-512.png for the home screen and
// the install prompt, icon-maskable-512.png for launchers that mask icons to
// their own shape. The browser build runs it (src/app/web/CMakeLists.txt).
//   barbershop-page-icons DIR
#include <filesystem>
#include <iostream>

#include "media/AppIcon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: barbershop-page-icons DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  const struct {
    const char* name;
    int size;
    bool maskable;
  } icons[] = {
      {"icon-192.png", 192, false}, {"icon-512.png", 512, false}, {"icon-maskable-512.png", 512, true}};
  for (const auto& icon : icons) {
    if (!app::media::AppIcon::paint(icon.size, icon.maskable).write_png(dir / icon.name)) {
      std::cerr << "error: cannot write " << (dir / icon.name).string() << '\n';
      return 1;
    }
  }
  return 0;
}
