#pragma once
// One frame of the game on screen: the 3D scene through the engine's main
// camera (shaken after a vibration), then the UI canvas over it, with the
// target pictures drawn from the customers beforehand and the likeness on the
// finish panel, then the ads. Everything
// that needs the GL context lives here, so a window, a test or a benchmark
// makes one after its context and draws with it.
#include <memory>
#include <string>

#include "media/AdOverlay.h"
#include "media/CameraShake.h"
#include "media/DrawList.h"
#include "media/FinishLikeness.h"
#include "media/Font.h"
#include "media/GlyphAtlas.h"
#include "media/PictureLibrary.h"
#include "media/PortraitRenderer.h"
#include "media/SaveNotice.h"
#include "media/SceneCollector.h"
#include "media/SceneRenderer.h"
#include "media/UiBatch.h"
#include "media/UiDrawer.h"

namespace engine {
class Engine;
}

namespace app::media {

class FrameRenderer {
 public:
  /// Loads the font and builds shaders for the current context; false with `error` set.
  bool init(const std::string& shader_header, std::string& error);
  /// Draws the engine's scene and UI into a `viewport`-sized framebuffer; `now` is the front end's clock;
  /// `hint` is a line of help for the player over the UI, if any.
  void render(engine::Engine& engine, const engine::Vec2& viewport, double now, const std::string& hint = {});

  /// Whether buttons show the keys that press them (not to a player on a touch screen); on by default.
  void set_show_shortcuts(bool show) { show_shortcuts_ = show; }
  /// Framebuffer pixels per viewport pixel: the frame is laid out and hit at the viewport's size and drawn
  /// into that many times fewer (or more) pixels, as a page does on a phone that cannot fill its screen.
  void set_pixel_scale(float scale) { pixel_scale_ = scale; }

  /// What the last frame drew, for tests.
  const DrawList& last_draw_list() const { return list_; }
  /// The view the last frame was drawn with, shake included.
  const CameraView& last_view() const { return view_; }
  /// Target pictures, drawn from the customers.
  PortraitRenderer& portraits() { return portraits_; }
  /// What draws and gathers the 3D scene.
  SceneRenderer& scene() { return scene_; }
  SceneCollector& collector() { return collector_; }
  /// The likeness shown at the finish.
  const FinishLikeness& finish_likeness() const { return finish_; }
  /// The notice shown when progress cannot be saved.
  const SaveNotice& save_notice() const { return save_notice_; }

 private:
  Font font_;
  std::unique_ptr<GlyphAtlas> atlas_;
  std::unique_ptr<PictureLibrary> pictures_;
  SceneRenderer scene_;
  UiBatch batch_;
  std::unique_ptr<UiDrawer> ui_;
  std::unique_ptr<AdOverlay> ads_;
  SceneCollector collector_;
  PortraitRenderer portraits_;
  CameraShake shake_;
  SaveNotice save_notice_;
  FinishLikeness finish_;
  DrawList list_;
  CameraView view_;
  bool show_shortcuts_ = true;
  float pixel_scale_ = 1;
  std::string named_scene_;  // the scene whose asset names were read last
};

}  // namespace app::media
