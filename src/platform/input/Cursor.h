#pragma once
// The touch-controls cursor: lock mode and visibility. The desktop front end
// applies them to the real pointer (relative mouse look while locked).

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

class Cursor {
 public:
  CursorLockMode lock_mode() const { return lock_mode_; }
  void set_lock_mode(CursorLockMode mode) { lock_mode_ = mode; }
  bool visible() const { return visible_; }
  void set_visible(bool visible) { visible_ = visible; }

 private:
  CursorLockMode lock_mode_ = CursorLockMode::None;
  bool visible_ = true;
};

}  // namespace engine
