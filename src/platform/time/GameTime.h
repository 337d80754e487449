#pragma once
// Frame time and time scale. Delays and routines count scaled game time, so a
// time scale of 0 stops them.
#include <algorithm>
#include <cstdint>

namespace engine {

class GameTime {
 public:
  /// Seconds of game time at the start of this frame.
  double time() const { return time_; }
  /// Scaled duration of this frame, in seconds.
  double delta() const { return delta_; }
  /// Unscaled duration of this frame, in seconds.
  double unscaled_delta() const { return unscaled_delta_; }
  /// Unscaled seconds since the engine started.
  double real_time() const { return real_time_; }
  double time_scale() const { return scale_; }
  void set_time_scale(double scale) { scale_ = std::max(0.0, scale); }
  /// Frames begun so far; the first frame is 1.
  std::uint64_t frame() const { return frame_; }
  /// A frame longer than this counts as this long, so that a stall does not fire a burst of delays.
  static constexpr double kMaxFrame = 1.0 / 3.0;

  void begin_frame(double seconds) {
    unscaled_delta_ = std::clamp(seconds, 0.0, kMaxFrame);
    delta_ = unscaled_delta_ * scale_;
    time_ += delta_;
    real_time_ += unscaled_delta_;
    ++frame_;
  }
  /// A frame while the app is paused in the background: only unscaled time passes.
  void begin_paused_frame(double seconds) {
    unscaled_delta_ = std::clamp(seconds, 0.0, kMaxFrame);
    delta_ = 0;
    real_time_ += unscaled_delta_;
    ++frame_;
  }

 private:
  double time_ = 0;
  double delta_ = 0;
  double unscaled_delta_ = 0;
  double real_time_ = 0;
  double scale_ = 1;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
