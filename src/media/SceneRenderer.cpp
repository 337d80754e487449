/*
 * Draws a DrawList with OpenGL into whichever framebuffer is bound, after init has built the
 * programs and meshes. A call to draw first renders the view reflected in a visible mirror into a
 * texture, then the scene itself; both go through draw_scene. That culls the items, sorts them
 * into lists and draws opaque shapes, mirror glass, transparent shapes, outlines and particles in
 * turn, with draw_batches joining equal meshes into instanced draws. The lists, the instance
 * buffer and the mirror target are members reused from call to call, so one draw has to finish
 * before another starts.
 */
#include "media/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "media/MeshLibrary.h"

namespace app::media {

using engine::Mat4;
using engine::Vec3;

namespace {

// Lighting and fog are worked out per vertex: the shapes are flat-faced or smooth and the light is
// directional, so this looks the same as per pixel and leaves software rasterisers little per-pixel work.
// Distance fog, shared by the shapes (per vertex) and the particles (per pixel): one formula, one look.
constexpr const char* kFog = R"(
uniform vec3 u_eye;
uniform vec3 u_fog;
uniform vec2 u_fog_range;
vec3 fogged(vec3 colour, vec3 world) {
  float f = clamp((length(world - u_eye) - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 0.001), 0.0, 1.0);
  return mix(colour, u_fog, f);
}
)";

// Needs kFog in front of it for u_eye and fogged. Wear moves a vertex along a_worn.xyz over a span
// of 0.3 from its starting wear: with a start of 0.5, a wear of 0.65 gives half the offset. An
// outline of 4 pixels on a viewport 800 wide becomes 2 * 4 / 800 = 0.01 in normalised coordinates,
// and the factor clip.w cancels the later perspective division, so the width stays the same at any
// distance.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec3 a_smooth_normal;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec3 i_normal0;
layout(location = 8) in vec3 i_normal1;
layout(location = 9) in vec3 i_normal2;
layout(location = 10) in vec4 i_colour;
layout(location = 11) in vec4 i_params;  // outline pixels, wear, untidiness, depth pull
layout(location = 12) in vec4 a_paint;
layout(location = 13) in vec4 a_worn;    // offset when fully worn, and the wear it starts moving at
layout(location = 14) in vec3 a_untidy;
uniform mat4 u_view_projection;
uniform vec2 u_viewport;
uniform float u_unlit;
uniform vec3 u_to_light;
uniform vec3 u_light;
uniform vec3 u_sky;
uniform vec3 u_ground;
out vec4 v_colour;
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  mat3 normal_matrix = mat3(i_normal0, i_normal1, i_normal2);
  float worn = smoothstep(a_worn.w, min(a_worn.w + 0.3, 1.0), i_params.y);
  vec3 position = a_position + a_worn.xyz * worn + a_untidy * i_params.z;
  vec4 world = model * vec4(position, 1.0);
  vec4 clip = u_view_projection * world;
  if (i_params.w > 0.0) {
    // Only the depth moves: the shape stays where it is on screen.
    vec4 pulled = u_view_projection * vec4(world.xyz + normalize(u_eye - world.xyz) * i_params.w, 1.0);
    clip.z = pulled.z / pulled.w * clip.w;
  }
  float outline = i_params.x;
  vec3 c = outline > 0.0 ? i_colour.rgb : mix(i_colour.rgb * a_paint.rgb, a_paint.rgb, a_paint.a);
  if (outline > 0.0) {
    vec4 push = u_view_projection * vec4(normalize(normal_matrix * a_smooth_normal), 0.0);
    // Measured in pixels and scaled by the larger axis, not the length: a box corner pushed
    // diagonally still moves each side by the full width.
    vec2 pixels = push.xy * u_viewport;
    float len = max(abs(pixels.x), abs(pixels.y));
    if (len > 1e-6) clip.xy += pixels / len * (2.0 * outline / u_viewport) * clip.w;
  }
  if (u_unlit < 0.5) {
    vec3 n = normalize(normal_matrix * a_normal);
    // Faces seen from behind (a plane from below) are lit as their front.
    if (dot(n, u_eye - world.xyz) < 0.0) n = -n;
    vec3 ambient = mix(u_ground, u_sky, n.y * 0.5 + 0.5);
    c *= ambient + u_light * max(dot(n, u_to_light), 0.0);
  }
  v_colour = vec4(fogged(c, world.xyz), i_colour.a);
  gl_Position = clip;
}
)";

// Light and fog are already in the vertex colour; the alpha only has an effect while blending is
// on.
constexpr const char* kLitFragment = R"(
in vec4 v_colour;
out vec4 frag_colour;
void main() { frag_colour = v_colour; }
)";

// Positions arrive in world space, since draw_particles has already turned the corners towards the
// camera, so there is no model matrix.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_uv_look;
layout(location = 2) in vec4 a_colour;
uniform mat4 u_view_projection;
out vec3 v_uv_look;
out vec4 v_colour;
out vec3 v_world;
void main() {
  v_uv_look = a_uv_look;
  v_colour = a_colour;
  v_world = a_position;
  gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

// The look arrives as 0, 1, 2 or 3 and is compared halfway between those numbers. The test for 3
// comes before the one for 2 because 3 would pass both. Confetti, 1, matches no branch and stays a
// plain square. Like the shapes' vertex shader, this needs kFog in front.
constexpr const char* kParticleFragment = R"(
in vec3 v_uv_look;
in vec4 v_colour;
in vec3 v_world;
out vec4 frag_colour;
void main() {
  vec2 p = v_uv_look.xy * 2.0 - 1.0;
  float r = length(p);
  vec4 c = v_colour;
  if (v_uv_look.z < 0.5) {          // dot: a soft round droplet
    if (r > 1.0) discard;
    c.a *= 1.0 - r * r;
  } else if (v_uv_look.z > 2.5) {   // clipping: a short strand of hair, thinner towards its ends
    if (abs(p.y) > 0.22 * (1.0 - p.x * p.x)) discard;
    c.rgb *= 0.85 + 0.3 * (0.5 + 0.5 * p.x);
  } else if (v_uv_look.z > 1.5) {   // coin: a disc with a darker rim and a glint
    if (r > 1.0) discard;
    c.rgb *= r > 0.75 ? 0.7 : 1.0 + 0.35 * max(0.0, 1.0 - length(p - vec2(-0.35, -0.35)) * 2.5);
  }
  frag_colour = vec4(fogged(c.rgb, v_world), c.a);
}
)";

// A mirror's glass: the reflection drawn for this frame, read where the glass lands on the screen (the
// reflection is drawn with the same lens, so a screen position is a position in it).
constexpr const char* kMirrorVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 10) in vec4 i_colour;
uniform mat4 u_view_projection;
out vec3 v_tint;
void main() {
  v_tint = i_colour.rgb;
  gl_Position = u_view_projection * mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0);
}
)";

constexpr const char* kMirrorFragment = R"(
uniform sampler2D u_reflection;
uniform vec2 u_viewport;
in vec3 v_tint;
out vec4 frag_colour;
void main() { frag_colour = vec4(texture(u_reflection, gl_FragCoord.xy / u_viewport).rgb * v_tint, 1.0); }
)";

// The six planes of a view's volume, for a quick test of a sphere against it.
class Frustum {
 public:
  // A point is in view when x, y and z each lie between -w and w in clip space, so each plane is
  // the last row of the matrix plus or minus another row. The transpose makes the rows reachable
  // as m[i].
  explicit Frustum(const Mat4& view_projection) {
    const glm::mat4 m = glm::transpose(view_projection);
    planes_ = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    // Scaled to a normal of length 1, so that the dot product in sees is a distance in world units
    // and can be compared with a radius.
    for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
  }
  // Rejects a sphere only when it lies wholly behind one plane: at distance -2 a radius of 1.5 is
  // out, at -1 it is kept. A sphere just off a corner of the volume may still pass, which costs a
  // draw but loses nothing visible.
  bool sees(const Vec3& centre, float radius) const {
    for (const glm::vec4& p : planes_)
      if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
  }

 private:
  // Normals point inwards, so a positive distance is on the visible side.
  std::array<glm::vec4, 6> planes_;
};

// Shapes more than this many units across get the finer meshes.
constexpr float kLargeShape = 1.5f;

// Alpha is left out, as the light and fog uniforms have three components.
void set_colour(GLint location, const engine::Colour& c) {
  gl().Uniform3f(location, c.r, c.g, c.b);
}

}  // namespace

SceneRenderer::~SceneRenderer() {
  drop_mirror_target();
  if (particle_vao_) gl().DeleteVertexArrays(1, &particle_vao_);
  if (particle_vbo_) gl().DeleteBuffers(1, &particle_vbo_);
  if (instance_vbo_) gl().DeleteBuffers(1, &instance_vbo_);
}

// Stops at the first program that fails to build and returns false, with the reason left to build
// to put in `error`. Drawing needs a call that returned true.
bool SceneRenderer::init(const std::string& shader_header, std::string& error) {
  if (!lit_.build(shader_header, std::string(kFog) + kLitVertex, kLitFragment, error)) return false;
  if (!particle_.build(shader_header, kParticleVertex, std::string(kFog) + kParticleFragment, error))
    return false;
  // Filled by position, so the order has to match the fields of the struct; the same goes for mu_
  // and pu_.
  u_ = {lit_.uniform("u_view_projection"), lit_.uniform("u_viewport"), lit_.uniform("u_unlit"),
        lit_.uniform("u_to_light"),        lit_.uniform("u_light"),    lit_.uniform("u_sky"),
        lit_.uniform("u_ground"),          lit_.uniform("u_eye"),      lit_.uniform("u_fog"),
        lit_.uniform("u_fog_range")};
  if (!mirror_.build(shader_header, kMirrorVertex, kMirrorFragment, error)) return false;
  mu_ = {mirror_.uniform("u_view_projection"), mirror_.uniform("u_reflection"),
         mirror_.uniform("u_viewport")};
  pu_ = {particle_.uniform("u_view_projection"), particle_.uniform("u_eye"), particle_.uniform("u_fog"),
         particle_.uniform("u_fog_range")};
  // Made before the meshes, because each GpuMesh is given this buffer's name when it is built.
  gl().GenBuffers(1, &instance_vbo_);
  auto upload = [&](const MeshData& m) { return std::make_unique<GpuMesh>(m, instance_vbo_); };
  small_.box = upload(MeshData::box(1));
  small_.sphere = upload(MeshData::sphere(14, 8));
  small_.cylinder = upload(MeshData::cylinder(14));
  small_.plane = upload(MeshData::plane(1));
  // Light and fog are worked out at the vertices, so a big face needs more of them for fog to
  // change smoothly across it.
  large_.box = upload(MeshData::box(6));
  large_.sphere = upload(MeshData::sphere(28, 16));
  large_.cylinder = upload(MeshData::cylinder(28));
  large_.plane = upload(MeshData::plane(8));

  gl().GenVertexArrays(1, &particle_vao_);
  gl().GenBuffers(1, &particle_vbo_);
  gl().BindVertexArray(particle_vao_);
  gl().BindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
  // Ten floats a vertex: position, then texture coordinates and look from byte 12, then colour
  // from byte 24. The order in which draw_particles writes them has to stay the same.
  const GLsizei stride = 10 * sizeof(float);
  gl().EnableVertexAttribArray(0);
  gl().VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  gl().EnableVertexAttribArray(1);
  gl().VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(3 * sizeof(float)));
  gl().EnableVertexAttribArray(2);
  gl().VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(6 * sizeof(float)));
  gl().BindVertexArray(0);
  return true;
}

engine::Vec2 SceneRenderer::fog_distances(const CameraView& view) const {
  // Fog is complete by the far clip, so nothing pops out of sight while still clear.
  const float end = std::min(lighting_.fog_end, view.far_clip);
  // The start is held to half the end, which keeps a stretch to fade over. With fog from 30 to 60
  // and a far clip of 40, it runs from 20 to 40.
  return {std::min(lighting_.fog_start, end * 0.5f), end};
}

// Gives the mesh an item is drawn with, uploading named meshes and capsules on first use. The
// meshes sit behind unique_ptr, so a reference stays good when named_ grows; the batches rely on
// that, as they keep pointers.
const GpuMesh& SceneRenderer::mesh(const DrawItem& item) {
  if (item.mesh != 0) {
    if (named_.size() <= item.mesh) named_.resize(item.mesh + 1u);
    std::unique_ptr<GpuMesh>& slot = named_[item.mesh];
    if (!slot) slot = std::make_unique<GpuMesh>(MeshLibrary::mesh(item.mesh), instance_vbo_);
    return *slot;
  }
  // The longest column of the model matrix is the size in the world of a shape one unit across.
  const float extent = std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                                 glm::length(glm::vec3(item.model[2]))});
  const bool large = extent > kLargeShape;
  Detail& d = large ? large_ : small_;
  switch (item.shape) {
    case PrimitiveShape::Box:
      return *d.box;
    case PrimitiveShape::Sphere:
      return *d.sphere;
    case PrimitiveShape::Cylinder:
      return *d.cylinder;
    case PrimitiveShape::Plane:
      return *d.plane;
    case PrimitiveShape::Capsule:
      break;
  }
  // Heights are rounded to eighths and held between 1 and 8, so close heights share a mesh and
  // each detail level has at most 57 capsules. A height of 2.3 gives 18 eighths, which is 2.25.
  const int eighths = std::clamp(static_cast<int>(std::lround(item.capsule_height * 8)), 8, 64);
  auto& slot = d.capsules[eighths];
  if (!slot)
    slot = std::make_unique<GpuMesh>(large ? MeshData::capsule(static_cast<float>(eighths) / 8.0f, 28, 8)
                                           : MeshData::capsule(static_cast<float>(eighths) / 8.0f, 14, 4),
                                     instance_vbo_);
  return *slot;
}

// Packs an item for the shader in one of three passes. Wear and untidiness go into all three, so
// that an outline follows hair as it is cut, while the depth pull is for the body alone.
MeshInstance SceneRenderer::instance(const DrawItem& item, Pass pass) {
  const bool outline = pass != Pass::Body;
  MeshInstance in{};
  std::copy_n(glm::value_ptr(item.model), 16, in.model);
  // The inverse transpose keeps normals at right angles to their faces when an object is scaled
  // unevenly.
  const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
  std::copy_n(glm::value_ptr(normal_matrix), 9, in.normal_matrix);
  engine::Colour c = outline ? item.outline_colour : item.colour;
  float pixels = 0;
  if (pass == Pass::OutlineRim) {
    // A dark rim outside the coloured one, so that the outline stands out on light and dark alike.
    c = {c.r * 0.12f, c.g * 0.12f, c.b * 0.12f, 1};
    // Since the coloured outline is drawn over the rim, only the extra width shows: 3 pixels give
    // a rim reaching 4.8, and 2 give 3.5 through the minimum of 1.5.
    pixels = item.outline_pixels + std::max(1.5f, item.outline_pixels * 0.6f);
  } else if (pass == Pass::Outline) {
    pixels = item.outline_pixels;
  }
  in.colour[0] = c.r;
  in.colour[1] = c.g;
  in.colour[2] = c.b;
  in.colour[3] = outline ? 1.0f : c.a;
  // Above 0 this switches the vertex shader to its outline branch, so it has to be 0 for a body.
  in.outline_pixels = pixels;
  in.wear = item.wear;
  in.untidiness = item.untidiness;
  in.depth_pull = pass == Pass::Body ? item.depth_pull : 0.0f;
  return in;
}

// Sorts places instead of the large elements, then copies the elements over in that order. It
// works in sort_order_ and sort_copy_, so neither may be the list passed in.
template <class Less>
void SceneRenderer::stable_sort_kept(std::vector<Batched>& list, const Less& less) {
  // std::stable_sort takes a buffer of its own each time; ties broken by place keep the same order.
  sort_order_.resize(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) sort_order_[i] = i;
  std::sort(sort_order_.begin(), sort_order_.end(), [&](std::size_t a, std::size_t b) {
    if (less(list[a], list[b])) return true;
    if (less(list[b], list[a])) return false;
    return a < b;
  });
  sort_copy_.clear();
  for (std::size_t i : sort_order_) sort_copy_.push_back(list[i]);
  // Copied back rather than swapped, so that every list keeps its own room.
  list.assign(sort_copy_.begin(), sort_copy_.end());
}

// Draws the list with whatever program, uniforms and stencil test the caller has set. With
// keep_order only neighbours are joined: meshes A, A, B, A take three draws, where sorting would
// make it two. Transparent shapes need their order kept to blend correctly.
void SceneRenderer::draw_batches(std::vector<Batched>& batched, bool keep_order) {
  // Objects sharing a mesh, a handedness and an outline mark are one instanced draw.
  if (!keep_order)
    stable_sort_kept(batched, [](const Batched& a, const Batched& b) {
      const std::uint64_t sa = a.mesh->serial(), sb = b.mesh->serial();
      return std::tie(sa, a.mirrored, a.outlined) < std::tie(sb, b.mirrored, b.outlined);
    });
  std::vector<MeshInstance>& instances = instances_;
  for (std::size_t i = 0; i < batched.size();) {
    std::size_t end = i;
    instances.clear();
    while (end < batched.size() && batched[end].mesh == batched[i].mesh &&
           batched[end].mirrored == batched[i].mirrored && batched[end].outlined == batched[i].outlined)
      instances.push_back(batched[end++].instance);
    // The view mirrors Z, so outward faces wind clockwise on screen; a mirrored object turns that around
    // again.
    gl().FrontFace(batched[i].mirrored != view_mirrored_ ? GL_CCW : GL_CW);
    // Together with the reference value 1 and GL_REPLACE, this writes a 1 where an outlined object
    // passes the depth test; other objects leave the stencil as it is.
    gl().StencilMask(batched[i].outlined ? 0xFF : 0x00);
    gl().BindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    // The whole store is specified anew for each group, so the driver can keep the old contents
    // for a draw that has not finished reading them.
    gl().BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
                    instances.data(), GL_STREAM_DRAW);
    batched[i].mesh->draw(static_cast<int>(instances.size()));
    i = end;
  }
}

// Resets the names and the size, so it can be called again at no cost and the next
// make_mirror_target starts afresh.
void SceneRenderer::drop_mirror_target() {
  if (mirror_fbo_) gl().DeleteFramebuffers(1, &mirror_fbo_);
  if (mirror_texture_) gl().DeleteTextures(1, &mirror_texture_);
  if (mirror_depth_) gl().DeleteRenderbuffers(1, &mirror_depth_);
  mirror_fbo_ = mirror_texture_ = mirror_depth_ = 0;
  mirror_size_ = {0, 0};
}

// Keeps the target while the size stays the same and rebuilds it when either side changes. The
// framebuffer is left bound only after a rebuild, so the caller binds it in either case.
bool SceneRenderer::make_mirror_target(int width, int height) {
  if (mirror_fbo_ && mirror_size_.x == width && mirror_size_.y == height) return true;
  drop_mirror_target();
  gl().GenTextures(1, &mirror_texture_);
  gl().BindTexture(GL_TEXTURE_2D, mirror_texture_);
  gl().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default filter expects mipmaps, and without them the texture would count as incomplete and
  // could not be sampled.
  gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl().GenRenderbuffers(1, &mirror_depth_);
  gl().BindRenderbuffer(GL_RENDERBUFFER, mirror_depth_);
  // Reflected scenes go through draw_scene too, which needs both depth and stencil.
  gl().RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  gl().GenFramebuffers(1, &mirror_fbo_);
  gl().BindFramebuffer(GL_FRAMEBUFFER, mirror_fbo_);
  gl().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mirror_texture_, 0);
  gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mirror_depth_);
  mirror_size_ = {width, height};
  return gl().CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// The caller binds the target beforehand. A null `background` clears to the fog colour at full
// opacity, so that shapes lost in fog merge into what is behind them.
void SceneRenderer::draw(const DrawList& list, const CameraView& view, const engine::Colour* background) {
  mirrors_drawn_ = 0;
  // A mirror in view first shows the scene reflected in it, drawn into a picture of its own.
  const Frustum frustum(view.view_projection());
  for (const DrawItem& item : list.items) {
    if (!item.mirror || item.mirror_resolution <= 0) continue;
    const GpuMesh& m = mesh(item);
    // The longest column scales the radius as well, so the sphere still encloses the mesh when it
    // is stretched unevenly.
    const Vec3 centre(item.model * glm::vec4(m.centre(), 1));
    const float scale =
        std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                  glm::length(glm::vec3(item.model[2]))});
    if (!frustum.sees(centre, m.radius() * scale)) continue;
    // Takes the glass as facing along its own Z axis and turns the normal to the side the eye is
    // on, so either face can reflect.
    Vec3 normal = glm::normalize(Vec3(item.model[2]));
    if (glm::dot(normal, view.eye - centre) < 0) normal = -normal;
    if (glm::dot(normal, view.eye - centre) <= 0) continue;  // seen edge on
    // The glass is one unit deep before scaling, so its front lies half the Z length from the
    // centre: 0.02 units for a depth of 0.04.
    const Vec3 surface = centre + normal * (0.5f * glm::length(Vec3(item.model[2])));
    const int height = std::clamp(item.mirror_resolution, 16, 2048);
    // The reflection keeps the proportions of the view. A resolution of 512 for a 1280 by 720
    // viewport gives 910 by 512.
    const int width = std::clamp(
        static_cast<int>(std::lround(height * view.viewport.x / std::max(view.viewport.y, 1.0f))), 16, 4096);
    // The bound framebuffer need not be the window's, as portraits are drawn into one of their
    // own, so it is remembered and put back.
    GLint target = 0;
    gl().GetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    if (!make_mirror_target(width, height)) {
      gl().BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
      // No reflection was counted, so the scene below is still drawn, with the glass in its plain
      // colour.
      break;
    }
    gl().BindFramebuffer(GL_FRAMEBUFFER, mirror_fbo_);
    // Only the part of the picture the glass covers on screen is ever seen: the rest is neither gathered nor
    // drawn.
    glm::vec2 lo(1), hi(-1);
    const Mat4 vp = view.view_projection();
    // The three bits of c choose the signs of a corner: 5 is binary 101, which gives +x, -y, +z.
    for (int c = 0; c < 8; ++c) {
      const glm::vec4 p =
          vp * item.model *
          glm::vec4((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f, 1);
      if (p.w <= 1e-4f) {  // a corner behind the eye: the glass may cover anything
        lo = glm::vec2(-1);
        hi = glm::vec2(1);
        break;
      }
      lo = glm::min(lo, glm::vec2(p) / p.w);
      hi = glm::max(hi, glm::vec2(p) / p.w);
    }
    lo = glm::clamp(lo, -1.0f, 1.0f);
    hi = glm::clamp(hi, -1.0f, 1.0f);
    // The low edge is rounded down and the high edge up, so no pixel at the border is missed. At a
    // width of 910, a glass from -0.5 to 0.5 covers columns 227 to 683.
    const int x0 = static_cast<int>((lo.x + 1) * 0.5f * static_cast<float>(width)),
              y0 = static_cast<int>((lo.y + 1) * 0.5f * static_cast<float>(height));
    const int x1 = static_cast<int>(std::ceil((hi.x + 1) * 0.5f * static_cast<float>(width))),
              y1 = static_cast<int>(std::ceil((hi.y + 1) * 0.5f * static_cast<float>(height)));
    gl().Enable(GL_SCISSOR_TEST);
    // The scissor limits the clear in draw_scene as well as the drawing. At least one pixel is
    // kept each way, and the reflected view is given the same rectangle.
    gl().Scissor(x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1));
    const engine::Vec2 from(static_cast<float>(x0), static_cast<float>(y0)),
        to(static_cast<float>(std::max(x1, x0 + 1)), static_cast<float>(std::max(y1, y0 + 1)));
    // Passing false, along with draw_scene skipping mirrors in a mirrored view, keeps the
    // reflection from reading the texture it is being drawn into.
    draw_scene(
        list,
        view.reflected(surface, normal, {static_cast<float>(width), static_cast<float>(height)}, from, to),
        background, false);
    // Left on, it would crop the main scene to the rectangle of the glass.
    gl().Disable(GL_SCISSOR_TEST);
    gl().BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    ++mirrors_drawn_;
    break;  // one mirror a frame: the shop has one
  }
  draw_scene(list, view, background, mirrors_drawn_ > 0);
}

// Sets the state it depends on each time, as it can run twice in a frame with different views and
// targets. With `show_reflection`, mirror_texture_ must already hold this frame's reflection.
void SceneRenderer::draw_scene(const DrawList& list, const CameraView& view, const engine::Colour* background,
                               bool show_reflection) {
  // Read by draw_batches, which swaps the winding of front faces in a reflection.
  view_mirrored_ = view.mirrored;
  const engine::Colour& fog = lighting_.fog;
  const engine::Colour clear = background ? *background : engine::Colour{fog.r, fog.g, fog.b, 1};
  // Drawn at another resolution than the layout's (`pixels`), the same picture in fewer or more pixels.
  const engine::Vec2 scale = view.pixels.x > 0 ? view.pixels / view.viewport : engine::Vec2(1, 1);
  // With a viewport of 1280 by 720 and pixels of 640 by 360 the scale is 0.5, for the origin as
  // well as the size.
  gl().Viewport(static_cast<GLint>(view.origin.x * scale.x), static_cast<GLint>(view.origin.y * scale.y),
                static_cast<GLsizei>(view.viewport.x * scale.x),
                static_cast<GLsizei>(view.viewport.y * scale.y));
  gl().ClearColor(clear.r, clear.g, clear.b, clear.a);
  gl().ClearStencil(0);
  // Clearing obeys the write masks, and the previous scene ended with the stencil mask at 0, so
  // both are opened before the clear.
  gl().DepthMask(GL_TRUE);
  gl().StencilMask(0xFF);
  gl().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  gl().Enable(GL_DEPTH_TEST);
  gl().DepthFunc(GL_LEQUAL);
  gl().Enable(GL_CULL_FACE);
  gl().CullFace(GL_BACK);
  gl().Disable(GL_BLEND);
  gl().Enable(GL_STENCIL_TEST);
  gl().StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);

  lit_.use();
  const Mat4 vp = view.view_projection();
  gl().UniformMatrix4fv(u_.view_projection, 1, GL_FALSE, glm::value_ptr(vp));
  // The layout's size is sent, not the pixel size, so an outline keeps its share of the picture at
  // a lower resolution.
  gl().Uniform2f(u_.viewport, view.viewport.x, view.viewport.y);
  gl().Uniform3f(u_.to_light, lighting_.to_light.x, lighting_.to_light.y, lighting_.to_light.z);
  set_colour(u_.light, lighting_.light);
  set_colour(u_.sky, lighting_.sky_ambient);
  set_colour(u_.ground, lighting_.ground_ambient);
  gl().Uniform3f(u_.eye, view.eye.x, view.eye.y, view.eye.z);
  set_colour(u_.fog, fog);
  const engine::Vec2 fog_range = fog_distances(view);
  gl().Uniform2f(u_.fog_range, fog_range.x, fog_range.y);
  gl().Uniform1f(u_.unlit, 0);

  // Opaque first; outlined objects mark their visible pixels in the stencil.
  // The lists are kept from frame to frame, so that a frame allocates nothing once they have grown.
  for (std::vector<Batched>* l : {&opaque_, &transparent_, &rims_, &outlines_, &glass_}) l->clear();
  const Frustum frustum(vp);
  for (const DrawItem& item : list.items) {
    // A mirror does not show itself; without its reflection its glass is its colour.
    if (item.mirror && view.mirrored) continue;
    const GpuMesh& m = mesh(item);
    // What lies wholly outside the view is left out: a software rasteriser shades every vertex it is given.
    const float scale =
        std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                  glm::length(glm::vec3(item.model[2]))});
    if (!frustum.sees(Vec3(item.model * glm::vec4(m.centre(), 1)), m.radius() * scale)) continue;
    // A negative determinant means the object is turned inside out, as a scale of (-1, 1, 1) does,
    // and its faces wind the other way.
    const Batched b{&m, glm::determinant(glm::mat3(item.model)) < 0, item.outlined,
                    instance(item, Pass::Body)};
    if (item.mirror && show_reflection)
      glass_.push_back(b);
    else
      (item.colour.a < 0.999f ? transparent_ : opaque_).push_back(b);
    if (item.outlined && item.outline_pixels > 0) {
      // Marked as neither mirrored nor outlined: the hulls are drawn with culling off, so their
      // winding does not matter, and they must not write to the stencil that masks them.
      rims_.push_back({b.mesh, false, false, instance(item, Pass::OutlineRim)});
      outlines_.push_back({b.mesh, false, false, instance(item, Pass::Outline)});
    }
  }
  gl().StencilFunc(GL_ALWAYS, 1, 0xFF);
  // Near objects first, so that the depth test discards what they hide before it is drawn (the
  // batches keep this order among the instances of one mesh): less fill for software rasterisers.
  auto nearness = [&](const Batched& b) {
    // Elements 12 to 14 of the matrix are the object's origin. The squared distance gives the same
    // order without a square root.
    const Vec3 at(b.instance.model[12], b.instance.model[13], b.instance.model[14]);
    return glm::dot(at - view.eye, at - view.eye);
  };
  // Things worn on an object share its origin and come after it in the list (hair, a beard, a mask on the
  // head): they are in front of it, so they go first.
  std::vector<std::pair<float, std::size_t>>& order = nearness_order_;
  order.clear();
  order.reserve(opaque_.size());
  for (std::size_t i = 0; i < opaque_.size(); ++i) order.emplace_back(nearness(opaque_[i]), i);
  // At equal distance the later item goes first, so hair at index 5 is drawn before a head at
  // index 4.
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second > b.second;
  });
  std::vector<Batched>& sorted = sorted_;
  sorted.clear();
  sorted.reserve(opaque_.size());
  for (const auto& o : order) sorted.push_back(opaque_[o.second]);
  // Swapped, so that both vectors keep their room for the next frame.
  opaque_.swap(sorted);
  draw_batches(opaque_, false);
  if (!glass_.empty()) {
    mirror_.use();
    gl().UniformMatrix4fv(mu_.view_projection, 1, GL_FALSE, glm::value_ptr(vp));
    gl().Uniform2f(mu_.viewport, view.viewport.x, view.viewport.y);
    gl().ActiveTexture(GL_TEXTURE0);
    gl().BindTexture(GL_TEXTURE_2D, mirror_texture_);
    gl().Uniform1i(mu_.reflection, 0);
    draw_batches(glass_, true);
    // Transparent shapes and outlines use the lit program again; its uniforms were kept, so
    // nothing has to be sent twice.
    lit_.use();
  }
  // Transparent colours back to front, over what is behind them, without hiding each other.
  if (!transparent_.empty()) {
    auto distance = [&](const Batched& b) {
      return glm::length(Vec3(b.instance.model[12], b.instance.model[13], b.instance.model[14]) - view.eye);
    };
    // Measured to each object's origin, so large shapes that overlap are ordered by their centres
    // of placement and not by their nearest faces.
    stable_sort_kept(transparent_,
                     [&](const Batched& a, const Batched& b) { return distance(a) > distance(b); });
    gl().Enable(GL_BLEND);
    // Alpha has its own factors so that coverage builds up: 0.5 over an empty target leaves 0.5,
    // and over an opaque one stays at 1. A portrait's card depends on this alpha.
    gl().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl().DepthMask(GL_FALSE);
    draw_batches(transparent_, true);
    gl().DepthMask(GL_TRUE);
    gl().Disable(GL_BLEND);
  }
  // Outlines: the pushed-out hull, both faces, only where the object itself is not: the dark rim first,
  // the coloured one over it.
  gl().StencilFunc(GL_NOTEQUAL, 1, 0xFF);
  gl().Disable(GL_CULL_FACE);
  // Depth is still tested, so nearer objects cover an outline, but not written, so that the rim
  // cannot hold back the coloured outline drawn after it.
  gl().DepthMask(GL_FALSE);
  // Outlines keep their full colour whatever the light; fog still applies to them.
  gl().Uniform1f(u_.unlit, 1);
  draw_batches(rims_, false);
  draw_batches(outlines_, false);
  gl().StencilMask(0x00);
  gl().Uniform1f(u_.unlit, 0);
  gl().Disable(GL_STENCIL_TEST);

  draw_particles(list.particles, view);
  // Needed whether or not there were particles, since the outlines and draw_particles both leave
  // depth writes off.
  gl().DepthMask(GL_TRUE);
}

// Builds two triangles for each particle, facing the camera, and draws them all in one call in
// list order. Blending is off again at the end, but culling and depth writes stay off for the
// caller to deal with.
void SceneRenderer::draw_particles(const std::vector<Particle>& particles, const CameraView& view) {
  if (particles.empty()) return;
  std::vector<float>& v = particle_vertices_;
  v.clear();
  v.reserve(particles.size() * 6 * 10);
  for (const Particle& p : particles) {
    const float h = p.size * 0.5f;
    Vec3 right = view.right * h, up = view.up * h;
    if (p.look == ParticleLook::Confetti || p.look == ParticleLook::Clipping) {
      const float c = std::cos(p.spin), s = std::sin(p.spin);
      // Turns the square by its spin within the plane of the screen; both new axes come from the
      // old pair, so `right` may only be replaced after both are worked out.
      const Vec3 r2 = right * c + up * s, u2 = up * c - right * s;
      right = r2;
      up = u2 * (0.35f + 0.65f * std::abs(std::sin(p.spin * 1.7f)));  // tumbling paper
    } else if (p.look == ParticleLook::Coin) {
      right *= 0.2f + 0.8f * std::abs(std::cos(p.spin));  // a coin turning about its upright axis
    }
    // These numbers are the ones kParticleFragment tests for, so the two have to change together.
    const float look = p.look == ParticleLook::Dot        ? 0.0f
                       : p.look == ParticleLook::Confetti ? 1.0f
                       : p.look == ParticleLook::Coin     ? 2.0f
                                                          : 3.0f;
    const Vec3 corners[4] = {p.position - right - up, p.position + right - up, p.position + right + up,
                             p.position - right + up};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Two triangles share the diagonal from corner 0 to corner 2.
    for (int k : {0, 1, 2, 0, 2, 3})
      v.insert(v.end(), {corners[k].x, corners[k].y, corners[k].z, uv[k][0], uv[k][1], look, p.colour.r,
                         p.colour.g, p.colour.b, p.colour.a});
  }
  particle_.use();
  const Mat4 vp = view.view_projection();
  gl().UniformMatrix4fv(pu_.view_projection, 1, GL_FALSE, glm::value_ptr(vp));
  gl().Uniform3f(pu_.eye, view.eye.x, view.eye.y, view.eye.z);
  set_colour(pu_.fog, lighting_.fog);
  // The same distances as for the shapes, so a particle fades exactly as an object beside it does.
  const engine::Vec2 fog_range = fog_distances(view);
  gl().Uniform2f(pu_.fog_range, fog_range.x, fog_range.y);
  gl().Enable(GL_BLEND);
  gl().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl().Disable(GL_CULL_FACE);
  // Particles are hidden by the scene but do not hide each other, which would cut away the soft
  // edges of those drawn later.
  gl().DepthMask(GL_FALSE);
  gl().BindVertexArray(particle_vao_);
  gl().BindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
  gl().BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                  GL_STREAM_DRAW);
  // Three particles make 180 floats, which is 18 vertices.
  gl().DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 10));
  gl().Disable(GL_BLEND);
}

}  // namespace app::media
