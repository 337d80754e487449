#pragma once
// How long each clip lasts, by clip name, as the front end that owns the
// samples knows it. One table per engine; a one-shot AudioSource stops by
// itself once its clip's length has passed, and plays on until stopped when
// its clip's length is not known.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AudioClipLengths {
 public:
  /// Records a clip's length; false (and nothing recorded) for a negative or non-finite length.
  bool set(std::string_view clip, double seconds);
  /// The clip's length in seconds, or nullopt when the front end has not told it.
  std::optional<double> find(std::string_view clip) const;
  /// Forgets every length, for a front end that reloads its sounds.
  void clear() { lengths_.clear(); }

 private:
  std::map<std::string, double, std::less<>> lengths_;
};

}  // namespace engine
