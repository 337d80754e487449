#include <cstdio>
#include <iostream>
#include <string_view>

#include "app/SceneValidator.h"
#include "platform/core/Engine.h"

int main(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]) == "--validate")
    return app::SceneValidator::run({argv + 2, argv + argc}, std::cout, std::cerr);
  engine::Engine e;
  for (int i = 0; i < 10; ++i) e.step(1.0 / 60);
  std::printf("frames: %llu\n", static_cast<unsigned long long>(e.time().frame()));
  return 0;
}
