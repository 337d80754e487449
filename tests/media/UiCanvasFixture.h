#pragma once
// The UI canvas of an engine drawn into a hidden window: the font, the batch,
// the glyph atlas, the pictures and the UI drawer, for tests that draw UI and
// check the pixels.
#include <memory>
#include <string>

#include "../support/GlFixture.h"
#include "media/FrameCapture.h"
#include "media/UiDrawer.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiSystem.h"

namespace app::media {

class UiCanvasFixture : public GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    std::string error;
    ASSERT_TRUE(font.load(Font::default_file(), error)) << error;
    ASSERT_TRUE(batch.init(window->shader_header(), error)) << error;
    atlas = std::make_unique<GlyphAtlas>(font);
    drawer = std::make_unique<UiDrawer>(batch, *atlas, font, pictures);
    engine.ui().set_screen_size({kWidth, kHeight});
  }
  /// A cleared frame, `paint` drawing into it, read back.
  template <class Paint>
  Image capture(Paint paint) {
    gl().ClearColor(0, 0, 0, 1);
    gl().Clear(GL_COLOR_BUFFER_BIT);
    paint();
    return capture_frame(kWidth, kHeight);
  }

  Font font;
  UiBatch batch;
  PictureLibrary pictures{&font};
  std::unique_ptr<GlyphAtlas> atlas;
  std::unique_ptr<UiDrawer> drawer;
  engine::Engine engine;
};

}  // namespace app::media
