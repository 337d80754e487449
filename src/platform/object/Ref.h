#pragma once
// Weak references to engine objects. Game fields hold these instead of raw
// pointers: when the object or component they name is destroyed, they read as
// empty, never as a dangling pointer.
#include <memory>

namespace engine {

class Trackable;

namespace detail {
struct Handle {
  Trackable* target;
};
}  // namespace detail

/// Base of everything a Ref can point at.
class Trackable {
 public:
  Trackable() = default;
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  virtual ~Trackable() {
    if (handle_) handle_->target = nullptr;
  }

  /// The shared handle that references use; made on first use.
  const std::shared_ptr<detail::Handle>& handle() const {
    if (!handle_) handle_ = std::make_shared<detail::Handle>(detail::Handle{const_cast<Trackable*>(this)});
    return handle_;
  }

 private:
  mutable std::shared_ptr<detail::Handle> handle_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle_(target ? static_cast<const Trackable*>(target)->handle() : nullptr) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

  /// The target, or nullptr when empty or destroyed.
  T* get() const {
    if (!handle_ || !handle_->target) return nullptr;
    return static_cast<T*>(handle_->target);
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { handle_.reset(); }

 private:
  std::shared_ptr<detail::Handle> handle_;
};

}  // namespace engine
