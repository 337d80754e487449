/*
 * Waits for pending drawing, then copies the framebuffer from its lower-left corner; an empty size
 * never reaches GL.
 */
#include "media/FrameCapture.h"

#include "media/Gl.h"

namespace app::media {

Image capture_frame(int width, int height) {
  Image image(width, height);
  if (image.empty()) return image;
  gl().Finish();
  gl().PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl().ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.bytes().data());
  image.flip_vertically();
  return image;
}

}  // namespace app::media
