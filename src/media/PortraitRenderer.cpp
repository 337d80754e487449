/*
 * Draws pictures of the current customer off screen and keeps each as a texture. A call to prepare
 * picks the customer, drops the pictures of customers that are gone and goes through the canvas's
 * images. For a portrait name with no picture yet, render draws the customer into one shared
 * framebuffer at twice the size and reads it back, and on_card averages it down onto a card. The
 * lookup in texture goes by the customer the last prepare found, so prepare has to run first.
 */
#include "media/PortraitRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "gameplay/Customer.h"
#include "media/GameViewReader.h"
#include "media/PictureLibrary.h"
#include "media/SceneCollector.h"
#include "media/SceneRenderer.h"
#include "media/TargetLook.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

namespace app::media {

using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

namespace {

// Drawn at twice the size and averaged down, for smooth edges.
constexpr int kScale = 2;

// The customer turned to face the camera, which looks along +Z like the shop's light expects, and the lens:
// head and shoulders fill the picture.
Mat4 placement() {
  return glm::rotate(Mat4(1.0f), glm::radians(180.0f), Vec3(0, 1, 0));
}
// Shared by render and project: 512 by 576 and 256 by 288 have the same proportions, so a
// projected point fits the finished picture.
CameraView portrait_view(const Vec2& size) {
  return CameraView::look({0, 0.725f, -0.92f}, engine::Quat(1, 0, 0, 0), 28, 0.05f, 5, size);
}

// The card behind the customer: a soft light from the top, darker at the edges, with rounded corners.
Image on_card(const Image& drawn) {
  const int w = drawn.width() / kScale, h = drawn.height() / kScale;
  Image out(w, h);
  const float radius = 0.1f * static_cast<float>(w);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int dy = 0; dy < kScale; ++dy)
        for (int dx = 0; dx < kScale; ++dx) {
          const Rgba p = drawn.at(x * kScale + dx, y * kScale + dy);
          const float pa = static_cast<float>(p.a) / 255.0f;
          r += static_cast<float>(p.r) * pa;
          g += static_cast<float>(p.g) * pa;
          b += static_cast<float>(p.b) * pa;
          a += pa;
        }
      const float n = kScale * kScale;
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) - 0.5f;
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
      const float light = 1.0f - 0.18f * v - 0.25f * u * u;
      const Vec3 card = Vec3(0.86f, 0.91f, 0.95f) * light * 255.0f;
      const float coverage = a / n;
      // The sums are weighted by alpha, so empty samples add no colour. With two of four samples
      // covered, coverage is 0.5 and half of the card shows through.
      const Vec3 c = Vec3(r, g, b) / n + card * (1 - coverage);
      // Rounded corners fade out over a pixel.
      const float cx = std::max({radius - static_cast<float>(x) - 0.5f,
                                 static_cast<float>(x) + 0.5f - (static_cast<float>(w) - radius), 0.0f});
      const float cy = std::max({radius - static_cast<float>(y) - 0.5f,
                                 static_cast<float>(y) + 0.5f - (static_cast<float>(h) - radius), 0.0f});
      // Only near a corner are cx and cy both above 0. At a width of 256 the radius is 25.6, so
      // pixel (0, 0) lies 35.5 from the circle's centre and gets 0.
      const float corner = std::clamp(radius - std::sqrt(cx * cx + cy * cy) + 0.5f, 0.0f, 1.0f);
      out.set(x, y,
              {static_cast<std::uint8_t>(std::clamp(c.x, 0.0f, 255.0f)),
               static_cast<std::uint8_t>(std::clamp(c.y, 0.0f, 255.0f)),
               static_cast<std::uint8_t>(std::clamp(c.z, 0.0f, 255.0f)),
               static_cast<std::uint8_t>(255 * corner)});
    }
  return out;
}

}  // namespace

PortraitRenderer::~PortraitRenderer() {
  if (framebuffer_) gl().DeleteFramebuffers(1, &framebuffer_);
  if (colour_) gl().DeleteRenderbuffers(1, &colour_);
  if (depth_) gl().DeleteRenderbuffers(1, &depth_);
}

bool PortraitRenderer::make_target() {
  if (framebuffer_) return true;
  gl().GenFramebuffers(1, &framebuffer_);
  gl().GenRenderbuffers(1, &colour_);
  gl().GenRenderbuffers(1, &depth_);
  gl().BindRenderbuffer(GL_RENDERBUFFER, colour_);
  gl().RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth * kScale, kHeight * kScale);
  gl().BindRenderbuffer(GL_RENDERBUFFER, depth_);
  // The stencil part is needed because SceneRenderer clears and tests a stencil in every scene it
  // draws.
  gl().RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth * kScale, kHeight * kScale);
  gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool complete = gl().CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

// Turns clip space into picture pixels, with y turned over because rows count from the top: the
// middle of the view lands at (128, 144). The point must lie in front of the lens, since its w
// divides.
Vec2 PortraitRenderer::project(const Vec3& customer_point) {
  const glm::vec4 c =
      portrait_view({kWidth, kHeight}).view_projection() * placement() * glm::vec4(customer_point, 1);
  return {(c.x / c.w + 1) * 0.5f * kWidth, (1 - c.y / c.w) * 0.5f * kHeight};
}

Image PortraitRenderer::render(engine::Engine& engine, const engine::SceneObject& customer,
                               std::string_view picture, SceneRenderer& renderer, SceneCollector& collector) {
  const Customer* c = customer.get_component<Customer>();
  if (!c || !make_target()) return {};
  const TargetLook look = TargetLook::resolve(engine, *c, picture);
  DrawList list;
  collector.collect_look(engine, customer, placement(), look, list);
  const int w = kWidth * kScale, h = kHeight * kScale;
  gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // Cleared to alpha 0, so that on_card can tell the customer from the card behind.
  const engine::Colour clear{0, 0, 0, 0};
  renderer.draw(list, portrait_view({w, h}), &clear);
  Image drawn(w, h);
  gl().PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl().ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, drawn.bytes().data());
  gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
  // OpenGL hands back the bottom row first, while on_card takes row 0 as the top.
  drawn.flip_vertically();
  return on_card(drawn);
}

void PortraitRenderer::prepare(engine::Engine& engine, SceneRenderer& renderer, SceneCollector& collector) {
  current_ = read_game_view(engine).customer;
  // Done before the early return, so textures of customers that are gone are freed even while
  // nobody is being served.
  std::erase_if(drawn_, [](const Drawn& d) { return !d.customer; });
  if (!current_) return;
  for (const engine::UiElement* e : engine.ui().elements()) {
    const auto* image = dynamic_cast<const engine::UiImage*>(e);
    if (!image || image->picture.empty()) continue;
    // The kind of a name is worked out only when it is first met; later calls reuse the stored
    // answer.
    auto [known, added] = portraits_.try_emplace(image->picture.name, false);
    if (added)
      known->second = PictureLibrary::kind_for(image->picture.name) == PictureLibrary::Kind::Portrait;
    if (!known->second) continue;
    if (texture(image->picture.name)) continue;
    const Image picture = render(engine, *current_, image->picture.name, renderer, collector);
    // Nothing is stored for a failed drawing, so the next call tries that name again.
    if (picture.empty()) continue;
    drawn_.push_back({current_, image->picture.name, std::make_unique<Texture>(picture)});
  }
}

// The texture stays owned by drawn_ and lasts until prepare erases its entry. The test of current_
// itself keeps an entry whose customer is gone from matching when there is no current customer.
const Texture* PortraitRenderer::texture(const std::string& name) const {
  for (const Drawn& d : drawn_)
    if (d.customer.get() == current_ && current_ && d.picture == name) return d.texture.get();
  return nullptr;
}

}  // namespace app::media
