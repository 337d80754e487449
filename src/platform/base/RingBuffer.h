#pragma once
// A bounded record of the newest entries: once full, each new entry takes the
// place of the oldest one. Slots are overwritten in place, so an entry that
// holds memory (a string) reuses it, and a full buffer records without
// allocating. Entries read oldest first.
#include <cstddef>
#include <iterator>
#include <vector>

namespace engine {

template <class T>
class RingBuffer {
 public:
  /// Holds at most `capacity` entries (at least one).
  explicit RingBuffer(std::size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}

  /// Makes every slot now, so that the buffer's memory stays the same from the first entry to the last.
  void fill_slots() {
    slots_.reserve(capacity_);
    while (slots_.size() < capacity_) slots_.emplace_back();
  }

  /// The place of a new newest entry, to be assigned: a fresh slot while there is room, else the oldest
  /// entry's, which is dropped.
  T& push_slot() {
    if (count_ < capacity_) {
      const std::size_t index = slot_of(count_++);
      if (index < slots_.size()) return slots_[index];
      if (slots_.capacity() < capacity_) slots_.reserve(capacity_);  // one allocation for every slot
      return slots_.emplace_back();
    }
    T& slot = slots_[start_];
    start_ = (start_ + 1) % capacity_;
    return slot;
  }
  void push_back(const T& value) { push_slot() = value; }

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::size_t capacity() const { return capacity_; }
  /// Forgets every entry; the slots keep their memory for the entries that follow.
  void clear() {
    count_ = 0;
    start_ = 0;
  }

  /// Entry `i`, counted from the oldest.
  const T& operator[](std::size_t i) const { return slots_[slot_of(i)]; }
  const T& front() const { return (*this)[0]; }
  const T& back() const { return (*this)[count_ - 1]; }

  class const_iterator {
   public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;
    const_iterator() = default;
    const_iterator(const RingBuffer* buffer, std::size_t i) : buffer_(buffer), i_(i) {}
    reference operator*() const { return (*buffer_)[i_]; }
    pointer operator->() const { return &(*buffer_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++i_;
      return old;
    }
    const_iterator& operator--() {
      --i_;
      return *this;
    }
    const_iterator operator--(int) {
      const_iterator old = *this;
      --i_;
      return old;
    }
    bool operator==(const const_iterator& other) const { return i_ == other.i_; }

   private:
    const RingBuffer* buffer_ = nullptr;
    std::size_t i_ = 0;
  };
  using iterator = const_iterator;
  using value_type = T;

  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, count_}; }
  std::reverse_iterator<const_iterator> rbegin() const { return std::reverse_iterator(end()); }
  std::reverse_iterator<const_iterator> rend() const { return std::reverse_iterator(begin()); }

 private:
  std::size_t slot_of(std::size_t i) const { return (start_ + i) % capacity_; }

  std::size_t capacity_;
  std::size_t count_ = 0;
  std::size_t start_ = 0;  // slot of the oldest entry
  std::vector<T> slots_;
};

}  // namespace engine
