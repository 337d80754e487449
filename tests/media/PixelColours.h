#pragma once
// What colour a drawn pixel is, loosely: the tests of drawn frames ask whether the red box, the green
// light or the blue wall is where it should be, not for exact values that shading and blending move.
#include "media/Image.h"

namespace app::media {

/// Clearly red: bright in red, twice the other two.
inline bool reddish(Rgba p) {
  return p.r > 80 && p.r > p.g * 2 && p.r > p.b * 2;
}
/// Clearly green: bright in green, twice the other two.
inline bool greenish(Rgba p) {
  return p.g > 80 && p.g > p.r * 2 && p.g > p.b * 2;
}
/// Clearly blue: bright in blue, well above the other two.
inline bool bluish(Rgba p) {
  return p.b > 80 && p.b > p.r + 60 && p.b > p.g + 60;
}
/// Clearly yellow: bright red and green, little blue.
inline bool yellowish(Rgba p) {
  return p.r > 200 && p.g > 200 && p.b < 60;
}

}  // namespace app::media
