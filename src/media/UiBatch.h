#pragma once
// Screen-space quads for the UI canvas, gathered into one vertex buffer and
// drawn in as few calls as the texture changes allow (all text shares the
// glyph atlas; solid shapes share a white texel). Rounded rectangles are
// shaded from their distance to the edge, so their corners are crisp and
// round at any size, and the same distance blurred gives soft shadows.
#include <memory>
#include <string>
#include <vector>

#include "media/GlyphAtlas.h"
#include "media/ShaderProgram.h"
#include "media/TextLayout.h"
#include "media/Texture.h"

namespace app::media {

class UiBatch {
 public:
  UiBatch() = default;
  // Owns GL objects of the context it was made in.
  ~UiBatch();
  UiBatch(const UiBatch&) = delete;
  UiBatch& operator=(const UiBatch&) = delete;

  /// Builds the program and buffers for the current context; false with `error` set.
  bool init(const std::string& shader_header, std::string& error);
  /// Starts a frame of UI over a screen of that many pixels.
  void begin(const engine::Vec2& screen);
  /// Framebuffer pixels per screen unit of begin(): below 1 the UI is drawn at a lower resolution.
  void set_pixel_scale(float scale) { pixel_scale_ = scale; }
  /// A textured quad from `min` to `max` (pixels, top-left origin), tinted.
  void quad(const Texture& texture, engine::Vec2 min, engine::Vec2 max, engine::Vec2 uv0, engine::Vec2 uv1,
            const engine::Colour& tint);
  /// A solid rectangle.
  void rect(engine::Vec2 min, engine::Vec2 size, const engine::Colour& colour);
  /// A solid rectangle with corners rounded by `radius` pixels (kept within half the shorter side); its edge
  /// fades over `softness` pixels (1 for a crisp edge, more for a shadow).
  void rounded_rect(engine::Vec2 min, engine::Vec2 size, float radius, const engine::Colour& colour,
                    float softness = 1);
  /// Laid-out text, its glyphs from the atlas.
  void text(GlyphAtlas& atlas, const TextLayout& layout, const engine::Colour& colour);
  /// Draws whatever is still gathered.
  void flush();

 private:
  ShaderProgram program_;
  ShaderProgram flat_;  // for quads of the white texture: plain colour
  std::unique_ptr<Texture> white_;
  GLuint vao_ = 0, vbo_ = 0;
  GLint u_screen_ = -1, u_texture_ = -1, u_flat_screen_ = -1;
  GLuint current_texture_ = 0;
  std::vector<float> vertices_;
  engine::Vec2 screen_{1, 1};
  float pixel_scale_ = 1;

  /// One quad's corners with their texture coordinates and shape (see the vertex layout in the source).
  void push(const Texture& texture, engine::Vec2 min, engine::Vec2 max, engine::Vec2 uv0, engine::Vec2 uv1,
            const engine::Colour& tint, float radius, float softness);
};

}  // namespace app::media
