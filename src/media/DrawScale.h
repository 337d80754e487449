#pragma once
// How many drawing pixels a page gives each CSS pixel, chosen from the frame
// rate it reaches: a phone whose GPU cannot fill its whole screen 60 times a
// second draws fewer pixels (the browser scales the picture up, the UI stays
// where it is), and one with room to spare draws again up to the screen's own
// ratio. It lowers at once after a slow second and raises only after several
// smooth ones; a raise that is followed at once by a slow second is not tried
// again for a while, so the picture does not flicker between two sizes.
namespace app::media {

class DrawScale {
 public:
  /// Never fewer than one drawing pixel a CSS pixel: below that text and edges blur.
  static constexpr double kFloor = 1.0;
  /// A second under this many frames draws fewer pixels.
  static constexpr double kSlowRate = 55;
  /// A second at this many frames or more counts as smooth.
  static constexpr double kSmoothRate = 58.5;
  /// Smooth seconds in a row before the ratio rises.
  static constexpr int kSmoothSeconds = 4;
  /// Seconds during which a raise that fell short is not tried again.
  static constexpr int kHoldSeconds = 30;

  /// Starts at the screen's own ratio, `ceiling` (at least kFloor).
  explicit DrawScale(double ceiling);
  /// The screen's own ratio, when it changes (a window moved to another screen).
  void set_ceiling(double ceiling);
  /// Takes one whole second's frame rate; returns the ratio to draw at from now on.
  double second(double frame_rate);
  double ratio() const { return ratio_; }

 private:
  double ceiling_;
  double ratio_;
  int smooth_ = 0;          // smooth seconds in a row
  int since_raise_ = 1000;  // seconds since the last raise
  int hold_ = 0;            // seconds left before another raise may be tried
};

}  // namespace app::media
