#include <cstdio>

#include "platform/core/Engine.h"

int main() {
  engine::Engine e;
  for (int i = 0; i < 10; ++i) e.step(1.0 / 60);
  std::printf("frames: %llu\n", static_cast<unsigned long long>(e.time().frame()));
  return 0;
}
