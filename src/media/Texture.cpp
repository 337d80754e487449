/*
 * Keeps one GL texture per object, created at full size by either constructor and overwritten in
 * parts by update; each of these calls, and the destructor, needs the GL context to be current.
 */
#include "media/Texture.h"

#include <vector>

namespace app::media {

Texture::Texture(const Image& image) : width_(image.width()), height_(image.height()) {
  create(image.bytes().data());
}

Texture::Texture(int width, int height) : width_(width), height_(height) {
  // Real zeros are uploaded because a null pointer would leave the texels undefined.
  const std::vector<std::uint8_t> zeros(
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  create(zeros.data());
}

void Texture::create(const void* pixels) {
  gl().GenTextures(1, &id_);
  gl().BindTexture(GL_TEXTURE_2D, id_);
  gl().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // Only level 0 exists, and GL's default minifying filter expects mipmaps, so without this the
  // texture would be incomplete.
  gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Texture::~Texture() {
  gl().DeleteTextures(1, &id_);
}

void Texture::update(int x, int y, const Image& image) {
  gl().BindTexture(GL_TEXTURE_2D, id_);
  gl().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl().TexSubImage2D(GL_TEXTURE_2D, 0, x, y, image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                     image.bytes().data());
}

}  // namespace app::media
