/*
 * Stores clip lengths under their names; a refused length leaves any earlier one for that clip in
 * place, and a repeated name overwrites.
 */
#include "platform/audio/AudioClipLengths.h"

#include <cmath>

namespace engine {

bool AudioClipLengths::set(std::string_view clip, double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return false;
  lengths_.insert_or_assign(std::string(clip), seconds);
  return true;
}

std::optional<double> AudioClipLengths::find(std::string_view clip) const {
  const auto it = lengths_.find(clip);
  if (it == lengths_.end()) return std::nullopt;
  return it->second;
}

}  // namespace engine
