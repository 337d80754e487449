/*
 * Turns textured and flat-coloured rectangles, given in screen pixels, into triangles and sends
 * them to OpenGL in batches. Both rect and text end in quad, which appends to one vertex list and
 * calls flush when the texture changes, so quads are drawn in the order they were added. A frame
 * runs from begin through the drawing calls to a last flush by the caller. The GL objects and the
 * white texture come from init, which must have succeeded first.
 */
#include "app/media/UiBatch.h"

namespace app::media {

using engine::Vec2;

namespace {

// Positions are pixels with y growing downwards, while clip space has y upwards, hence the flipped
// y term. On an 800 by 600 screen, (200, 150) becomes (-0.5, 0.5).
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_colour;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_colour;
out vec4 frag_colour;
void main() { frag_colour = texture(u_texture, v_uv) * v_colour; }
)";

// Flat fills (panels, bars, dim overlays) skip the texture fetch: on a software rasteriser a
// full-screen overlay costs about half as much without it.
constexpr const char* kFlatFragment = R"(
in vec2 v_uv;
in vec4 v_colour;
out vec4 frag_colour;
void main() { frag_colour = v_colour; }
)";

// Two floats of position, two of uv and four of colour: the attribute offsets in init and the
// values appended in quad must agree with this.
constexpr int kFloatsPerVertex = 8;

}  // namespace

UiBatch::~UiBatch() {
  if (vao_) gl().DeleteVertexArrays(1, &vao_);
  if (vbo_) gl().DeleteBuffers(1, &vbo_);
}

bool UiBatch::init(const std::string& shader_header, std::string& error) {
  if (!program_.build(shader_header, kVertex, kFragment, error)) return false;
  if (!flat_.build(shader_header, kVertex, kFlatFragment, error)) return false;
  u_screen_ = program_.uniform("u_screen");
  u_texture_ = program_.uniform("u_texture");
  u_flat_screen_ = flat_.uniform("u_screen");
  // A single white pixel lets rect share quad with everything else, and its id tells flush to use
  // the flat program.
  white_ = std::make_unique<Texture>(Image(1, 1, {255, 255, 255, 255}));
  gl().GenVertexArrays(1, &vao_);
  gl().GenBuffers(1, &vbo_);
  gl().BindVertexArray(vao_);
  // Each VertexAttribPointer call records the buffer bound at that moment, so this binding has to
  // come first.
  gl().BindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  gl().EnableVertexAttribArray(0);
  gl().VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  gl().EnableVertexAttribArray(1);
  gl().VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(2 * sizeof(float)));
  gl().EnableVertexAttribArray(2);
  gl().VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(4 * sizeof(float)));
  gl().BindVertexArray(0);
  return true;
}

// Drops whatever was not flushed. Texture 0 makes the first quad take the texture-change path,
// where flush finds nothing to draw.
void UiBatch::begin(const Vec2& screen) {
  screen_ = screen;
  vertices_.clear();
  current_texture_ = 0;
}

void UiBatch::quad(const Texture& texture, Vec2 min, Vec2 max, Vec2 uv0, Vec2 uv1,
                   const engine::Colour& tint) {
  if (tint.a <= 0 || max.x <= min.x || max.y <= min.y) return;
  if (texture.id() != current_texture_) {
    // The waiting vertices belong to the old texture, so they must be drawn before the id changes.
    flush();
    current_texture_ = texture.id();
  }
  const float corners[4][4] = {{min.x, min.y, uv0.x, uv0.y},
                               {max.x, min.y, uv1.x, uv0.y},
                               {max.x, max.y, uv1.x, uv1.y},
                               {min.x, max.y, uv0.x, uv1.y}};
  // Two triangles share the diagonal from corner 0 to corner 2, which makes 6 vertices, or 48
  // floats, per quad.
  for (int k : {0, 1, 2, 0, 2, 3})
    vertices_.insert(vertices_.end(), {corners[k][0], corners[k][1], corners[k][2], corners[k][3], tint.r,
                                       tint.g, tint.b, tint.a});
}

void UiBatch::rect(Vec2 min, Vec2 size, const engine::Colour& colour) {
  quad(*white_, min, min + size, {0.5f, 0.5f}, {0.5f, 0.5f}, colour);
}

void UiBatch::text(GlyphAtlas& atlas, const TextLayout& layout, const engine::Colour& colour) {
  for (const PlacedGlyph& g : layout.glyphs) {
    const GlyphAtlas::Entry& e = atlas.glyph(g.codepoint, g.pixel_size);
    // A glyph without pixels has nothing to draw.
    if (e.width == 0) continue;
    const Vec2 min = g.pen + Vec2(static_cast<float>(e.offset_x), static_cast<float>(e.offset_y));
    quad(atlas.texture(), min, min + Vec2(static_cast<float>(e.width), static_cast<float>(e.height)),
         {e.u0, e.v0}, {e.u1, e.v1}, colour);
  }
}

void UiBatch::flush() {
  if (vertices_.empty()) return;
  gl().Disable(GL_DEPTH_TEST);
  gl().Disable(GL_CULL_FACE);
  gl().Disable(GL_STENCIL_TEST);
  gl().Enable(GL_BLEND);
  // Alpha has its own source factor of one, so coverage adds up properly: 0.5 over an empty target
  // leaves 0.5, where GL_SRC_ALPHA would leave 0.25.
  gl().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl().Viewport(0, 0, static_cast<GLsizei>(screen_.x), static_cast<GLsizei>(screen_.y));
  if (current_texture_ == white_->id()) {
    flat_.use();
    gl().Uniform2f(u_flat_screen_, screen_.x, screen_.y);
  } else {
    program_.use();
    gl().Uniform2f(u_screen_, screen_.x, screen_.y);
    gl().Uniform1i(u_texture_, 0);
    gl().ActiveTexture(GL_TEXTURE0);
    gl().BindTexture(GL_TEXTURE_2D, current_texture_);
  }
  gl().BindVertexArray(vao_);
  gl().BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl().BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
                  vertices_.data(), GL_STREAM_DRAW);
  gl().DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex));
  // The current texture stays set, so further quads with it start a new batch without another
  // flush.
  vertices_.clear();
}

}  // namespace app::media
