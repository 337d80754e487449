#pragma once
// An RGBA texture on the GPU, made from an Image and updatable in parts
// (the glyph atlas grows glyph by glyph).
#include "media/Gl.h"
#include "media/Image.h"

namespace app::media {

class Texture {
 public:
  explicit Texture(const Image& image);
  /// A blank (transparent) texture of that size.
  Texture(int width, int height);
  ~Texture();
  // One owner per GL texture.
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// Replaces a rectangle of texels with `image`.
  void update(int x, int y, const Image& image);
  // Size in texels, and the GL name that draws bind.
  int width() const { return width_; }
  int height() const { return height_; }
  GLuint id() const { return id_; }

 private:
  void create(const void* pixels);

  GLuint id_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace app::media
