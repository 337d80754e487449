/*
 * Gathers UI quads as raw vertices on the CPU and sends them to OpenGL in batches. After a
 * successful init(), each frame runs begin(), then the shape and text calls, then flush(). The
 * shape and text calls end in push(), which appends six vertices and flushes first when the
 * texture changes, so quads are painted in call order. Solid shapes use a one-texel white texture,
 * and its id also tells flush() to pick the flat program, the one that can round corners.
 */
#include "media/UiBatch.h"

#include <algorithm>

namespace app::media {

using engine::Vec2;

namespace {

// Each vertex: position, texture coordinate, colour, then the shape: its offset from the quad's centre and
// the quad's half size (pixels), the corner radius and the edge softness. A radius of 0 is a plain quad.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in vec4 a_local_half;
layout(location = 4) in vec2 a_round;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_colour;
out vec4 v_local_half;
out vec2 v_round;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  v_local_half = a_local_half;
  v_round = a_round;
  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// Ignores the shape inputs, so a radius has an effect only on quads of the white texture, which
// flush() draws with the flat program.
constexpr const char* kFragment = R"(
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_colour;
in vec4 v_local_half;
in vec2 v_round;
out vec4 frag_colour;
void main() { frag_colour = texture(u_texture, v_uv) * v_colour; }
)";

// Flat fills (panels, bars, dim overlays) skip the texture fetch: on a software rasteriser a
// full-screen overlay costs about half as much without it.
// A rounded rectangle's coverage is its signed distance to the edge, faded over the softness.
constexpr const char* kFlatFragment = R"(
in vec2 v_uv;
in vec4 v_colour;
in vec4 v_local_half;
in vec2 v_round;
out vec4 frag_colour;
void main() {
  frag_colour = v_colour;
  if (v_round.x > 0.0) {
    vec2 q = abs(v_local_half.xy) - v_local_half.zw + v_round.x;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_round.x;
    frag_colour.a *= clamp(0.5 - d / v_round.y, 0.0, 1.0);
  }
}
)";

// 2 position + 2 texture + 4 colour + 4 offset and half size + 2 radius and softness. The
// attribute offsets in init() (0, 2, 4, 8, 12) and the value list in push() must change together
// with this.
constexpr int kFloatsPerVertex = 14;

}  // namespace

// Both names stay 0 until init() makes them, so a batch that was never set up has nothing to
// delete here.
UiBatch::~UiBatch() {
  if (vao_) gl().DeleteVertexArrays(1, &vao_);
  if (vbo_) gl().DeleteBuffers(1, &vbo_);
}

// Must succeed before anything is drawn: rect(), rounded_rect() and flush() dereference white_,
// which is made only after both programs have built.
bool UiBatch::init(const std::string& shader_header, std::string& error) {
  if (!program_.build(shader_header, kVertex, kFragment, error)) return false;
  if (!flat_.build(shader_header, kVertex, kFlatFragment, error)) return false;
  u_screen_ = program_.uniform("u_screen");
  u_texture_ = program_.uniform("u_texture");
  u_flat_screen_ = flat_.uniform("u_screen");
  white_ = std::make_unique<Texture>(Image(1, 1, {255, 255, 255, 255}));
  gl().GenVertexArrays(1, &vao_);
  gl().GenBuffers(1, &vbo_);
  // The vertex array records the buffer bound at each VertexAttribPointer call, so vbo_ has to be
  // bound before the attributes are described.
  gl().BindVertexArray(vao_);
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
  gl().EnableVertexAttribArray(3);
  gl().VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(8 * sizeof(float)));
  gl().EnableVertexAttribArray(4);
  gl().VertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(12 * sizeof(float)));
  gl().BindVertexArray(0);
  return true;
}

// Drops any quads still waiting from before, so the previous frame must have been flushed by now.
void UiBatch::begin(const Vec2& screen) {
  screen_ = screen;
  vertices_.clear();
  // No texture has the name 0, so the first push() of the frame always sets its own texture; the
  // flush it triggers finds nothing to draw.
  current_texture_ = 0;
}

void UiBatch::quad(const Texture& texture, Vec2 min, Vec2 max, Vec2 uv0, Vec2 uv1,
                   const engine::Colour& tint) {
  push(texture, min, max, uv0, uv1, tint, 0, 1);
}

// Invisible or empty quads return before the texture check, so they never split a batch.
void UiBatch::push(const Texture& texture, Vec2 min, Vec2 max, Vec2 uv0, Vec2 uv1, const engine::Colour& tint,
                   float radius, float softness) {
  if (tint.a <= 0 || max.x <= min.x || max.y <= min.y) return;
  if (texture.id() != current_texture_) {
    // The waiting quads belong to the old texture, so they are drawn before current_texture_
    // changes.
    flush();
    current_texture_ = texture.id();
  }
  // The shape data is relative to the centre: a quad from (10, 20) to (110, 60) has half size (50,
  // 20) and centre (60, 40), so its first corner carries the offset (-50, -20). Interpolation then
  // gives each pixel its own offset.
  const Vec2 half = (max - min) * 0.5f;
  const Vec2 centre = min + half;
  const float corners[4][4] = {{min.x, min.y, uv0.x, uv0.y},
                               {max.x, min.y, uv1.x, uv0.y},
                               {max.x, max.y, uv1.x, uv1.y},
                               {min.x, max.y, uv0.x, uv1.y}};
  for (int k : {0, 1, 2, 0, 2, 3})
    vertices_.insert(vertices_.end(), {corners[k][0], corners[k][1], corners[k][2], corners[k][3], tint.r,
                                       tint.g, tint.b, tint.a, corners[k][0] - centre.x,
                                       corners[k][1] - centre.y, half.x, half.y, radius, softness});
}

void UiBatch::rect(Vec2 min, Vec2 size, const engine::Colour& colour) {
  quad(*white_, min, min + size, {0.5f, 0.5f}, {0.5f, 0.5f}, colour);
}

void UiBatch::rounded_rect(Vec2 min, Vec2 size, float radius, const engine::Colour& colour, float softness) {
  // Limits the radius to half the shorter side: 30 on a 100 by 20 bar becomes 10, which gives
  // fully round ends.
  const float r = std::clamp(radius, 0.0f, std::min(size.x, size.y) * 0.5f);
  // The shader divides by the softness, so it is kept at 1 or more.
  const float soft = std::max(softness, 1.0f);
  if (r <= 0 && soft <= 1) return rect(min, size, colour);
  // A soft edge fades outwards as much as inwards: the quad grows by half the softness to hold it.
  const Vec2 grow(soft > 1 ? soft * 0.5f : 0.0f);
  // The radius grows with the quad, so the corner arcs keep their centres: radius 20 with softness
  // 14 becomes 27 on a quad 7 larger on each side. The floor of 0.01 keeps a square shape with a
  // soft edge from being taken for a plain quad, which has no fade.
  push(*white_, min - grow, min + size + grow, {0.5f, 0.5f}, {0.5f, 0.5f}, colour,
       std::max(r, 0.01f) + grow.x, soft);
}

void UiBatch::text(GlyphAtlas& atlas, const TextLayout& layout, const engine::Colour& colour) {
  for (const PlacedGlyph& g : layout.glyphs) {
    const GlyphAtlas::Entry& e = atlas.glyph(g.codepoint, g.pixel_size);
    // Glyphs without pixels, such as a space, need no quad; the layout has already placed the pens
    // after them.
    if (e.width == 0) continue;
    const Vec2 min = g.pen + Vec2(static_cast<float>(e.offset_x), static_cast<float>(e.offset_y));
    quad(atlas.texture(), min, min + Vec2(static_cast<float>(e.width), static_cast<float>(e.height)),
         {e.u0, e.v0}, {e.u1, e.v1}, colour);
  }
}

// Leaves depth test, culling and stencil test off and blending on, so whatever draws next has to
// set the state it needs.
void UiBatch::flush() {
  if (vertices_.empty()) return;
  gl().Disable(GL_DEPTH_TEST);
  gl().Disable(GL_CULL_FACE);
  gl().Disable(GL_STENCIL_TEST);
  gl().Enable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: a half-transparent quad over
  // alpha 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
  gl().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Only the viewport is scaled. With a screen of 800 by 600 and a scale of 0.5 it covers 400 by
  // 300, while the shaders still divide by 800 by 600, so callers' coordinates do not change.
  gl().Viewport(0, 0, static_cast<GLsizei>(screen_.x * pixel_scale_),
                static_cast<GLsizei>(screen_.y * pixel_scale_));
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
  vertices_.clear();
}

}  // namespace app::media
