#pragma once
// A hidden window with a real OpenGL context (offscreen video in CTest).
#include <gtest/gtest.h>

#include <memory>

#include "app/desktop/DesktopWindow.h"

namespace app::desktop {

class GlFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;
  void SetUp() override {
    WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.hidden = true;
    settings.vsync = false;
    window = std::make_unique<DesktopWindow>(settings);
    ASSERT_TRUE(window->ok()) << window->error();
  }
  std::unique_ptr<DesktopWindow> window;
};

}  // namespace app::desktop
