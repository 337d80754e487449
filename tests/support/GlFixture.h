#pragma once
// A hidden window with a real OpenGL context (offscreen video in CTest).
#include <gtest/gtest.h>

#include <memory>

#include "app/desktop/DesktopWindow.h"

namespace app::media {

class GlFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;
  void SetUp() override {
    desktop::WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.hidden = true;
    settings.vsync = false;
    window = std::make_unique<desktop::DesktopWindow>(settings);
    ASSERT_TRUE(window->ok()) << window->error();
  }
  std::unique_ptr<desktop::DesktopWindow> window;
};

}  // namespace app::media
