/*
 * Draws a frame in layers, each over the one before: the 3D scene, the UI, the finish likeness,
 * the ads and the save notice. The layers after the scene share one batch, atlas and font. A
 * successful init has to come before the first render, which uses the objects made there without
 * checking them.
 */
#include "media/FrameRenderer.h"

#include "media/AssetNameCheck.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AppServices.h"
#include "platform/state/PreferenceStore.h"
#include "platform/ui/UiSystem.h"

namespace app::media {

bool FrameRenderer::init(const std::string& shader_header, std::string& error) {
  // The font is loaded first because the atlas, pictures and drawers made below are handed it.
  if (!font_.load(Font::default_file(), error)) return false;
  if (!scene_.init(shader_header, error) || !batch_.init(shader_header, error)) return false;
  atlas_ = std::make_unique<GlyphAtlas>(font_);
  pictures_ = std::make_unique<PictureLibrary>(&font_);
  ui_ = std::make_unique<UiDrawer>(batch_, *atlas_, font_, *pictures_, &portraits_);
  ads_ = std::make_unique<AdOverlay>(batch_, *atlas_, font_, *ui_);
  return true;
}

void FrameRenderer::render(engine::Engine& engine, const engine::Vec2& viewport, double now,
                           const std::string& hint) {
  // Compared by name, so loading the same scene again in succession does not repeat the check.
  if (engine.scenes().active_scene() != named_scene_) {
    // A scene just went live: its names are read now, and a word nothing reads is said once.
    named_scene_ = engine.scenes().active_scene();
    for (const std::string& fault : AssetNameCheck::check(engine)) engine.log().warning(fault);
  }
  shake_.update(engine.app().vibrations(), now);
  if (const engine::Camera* camera = engine.main_camera())
    view_ = CameraView::of(*camera, viewport);
  else
    view_ = CameraView::look({0, 1.6f, -4}, engine::Quat(1, 0, 0, 0), 60, 0.05f, 100, viewport);
  // The view is rebuilt from the camera each frame, so shakes do not pile up.
  view_ = shake_.apply(view_, now);
  // A viewport of 400 by 800 at scale 0.5 is drawn into 200 by 400 pixels.
  view_.pixels = viewport * pixel_scale_;
  batch_.set_pixel_scale(pixel_scale_);
  portraits_.prepare(engine, scene_, collector_);
  collector_.collect(engine, now, viewport.y, list_);
  scene_.draw(list_, view_);
  ui_->set_show_shortcuts(show_shortcuts_);
  ui_->draw(engine, hint);
  finish_.update(engine);
  finish_.draw(batch_, *atlas_, font_, engine, viewport);
  ads_->draw(engine);
  save_notice_.update(engine.prefs(), now);
  save_notice_.draw(batch_, *atlas_, font_, viewport, engine.ui().scale(), now);
}

}  // namespace app::media
