#pragma once
// A bounding-volume tree of axis-aligned boxes, kept up to date one leaf at a
// time: inserting, moving or removing a leaf costs a walk from it to the root,
// and the tree stays balanced by rotations on that walk. Leaves hold enlarged
// ("fat") boxes, so that a shape moving a little inside its box needs no change
// to the tree at all. Queries return every leaf whose box the query touches;
// callers test the exact shapes themselves.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/base/Math.h"

namespace engine {

class BoundsTree {
 public:
  static constexpr std::int32_t kNone = -1;

  /// A new leaf with box [lo, hi] and `payload`; returns the leaf's id.
  std::int32_t insert(const Vec3& lo, const Vec3& hi, std::uint32_t payload);
  void remove(std::int32_t leaf);
  /// Gives a leaf a new box.
  void move(std::int32_t leaf, const Vec3& lo, const Vec3& hi);
  /// Whether the leaf's box holds [lo, hi] entirely.
  bool holds(std::int32_t leaf, const Vec3& lo, const Vec3& hi) const {
    const Node& n = nodes_[static_cast<std::size_t>(leaf)];
    return n.lo.x <= lo.x && n.lo.y <= lo.y && n.lo.z <= lo.z && hi.x <= n.hi.x && hi.y <= n.hi.y &&
           hi.z <= n.hi.z;
  }
  std::uint32_t payload(std::int32_t leaf) const { return nodes_[static_cast<std::size_t>(leaf)].payload; }
  void set_payload(std::int32_t leaf, std::uint32_t payload) {
    nodes_[static_cast<std::size_t>(leaf)].payload = payload;
  }
  bool empty() const { return root_ == kNone; }
  /// Levels below the root (0 for a single leaf); a balanced tree of n leaves has about 2 log2(n).
  int height() const { return root_ == kNone ? 0 : nodes_[static_cast<std::size_t>(root_)].height; }

  /// Calls `visit(payload)` for every leaf whose box touches [lo, hi] (touching counts).
  template <class Visit>
  void query(const Vec3& lo, const Vec3& hi, Visit&& visit) const {
    walk([&](const Vec3& nlo, const Vec3& nhi) { return touches(nlo, nhi, lo, hi); },
         [&](std::int32_t leaf) { visit(nodes_[static_cast<std::size_t>(leaf)].payload); });
  }

  /// Depth-first walk: `enter(lo, hi)` decides for each node whether its subtree is looked at, and
  /// `visit(leaf)` is called for each leaf entered. `enter` may grow stricter as leaves are visited.
  /// Not reentrant: `visit` must not start another walk of this tree.
  template <class Enter, class Visit>
  void walk(Enter&& enter, Visit&& visit) const {
    if (root_ == kNone) return;
    stack_.clear();
    stack_.push_back(root_);
    while (!stack_.empty()) {
      const Node& n = nodes_[static_cast<std::size_t>(stack_.back())];
      const std::int32_t id = stack_.back();
      stack_.pop_back();
      if (!enter(n.lo, n.hi)) continue;
      if (n.child1 == kNone) {
        visit(id);
      } else {
        stack_.push_back(n.child2);
        stack_.push_back(n.child1);
      }
    }
  }

  /// For rays: `entry(lo, hi)` is where the ray enters a box, or infinity when it misses it within the
  /// reach; `within(t)` tells whether an entry found earlier is still within the reach, which may shrink
  /// as leaves are visited. Nearer children are looked at first, so that the reach shrinks early.
  template <class Entry, class Within, class Visit>
  void walk_nearest(Entry&& entry, Within&& within, Visit&& visit) const {
    if (root_ == kNone) return;
    const float root_entry = entry(at(root_).lo, at(root_).hi);
    if (!within(root_entry)) return;
    ray_stack_.clear();
    ray_stack_.push_back({root_, root_entry});
    while (!ray_stack_.empty()) {
      const Pending p = ray_stack_.back();
      ray_stack_.pop_back();
      if (!within(p.entry)) continue;
      const Node& n = at(p.id);
      if (n.child1 == kNone) {
        visit(p.id);
        continue;
      }
      Pending near{n.child1, entry(at(n.child1).lo, at(n.child1).hi)};
      Pending far{n.child2, entry(at(n.child2).lo, at(n.child2).hi)};
      if (far.entry < near.entry) std::swap(near, far);
      if (within(far.entry)) ray_stack_.push_back(far);
      if (within(near.entry)) ray_stack_.push_back(near);
    }
  }

  static bool touches(const Vec3& alo, const Vec3& ahi, const Vec3& blo, const Vec3& bhi) {
    return alo.x <= bhi.x && blo.x <= ahi.x && alo.y <= bhi.y && blo.y <= ahi.y && alo.z <= bhi.z &&
           blo.z <= ahi.z;
  }

 private:
  struct Node {
    Vec3 lo, hi;
    std::int32_t parent = kNone;
    std::int32_t child1 = kNone;  // kNone for a leaf
    std::int32_t child2 = kNone;
    std::int32_t height = 0;  // leaves are 0; free nodes -1
    std::uint32_t payload = 0;
  };

  std::int32_t allocate();
  void release(std::int32_t id);
  void insert_leaf(std::int32_t leaf);
  void remove_leaf(std::int32_t leaf);
  /// Rotates the subtree at `a` when its children's heights differ by more than one; returns its new root.
  std::int32_t balance(std::int32_t a);
  /// Refits boxes and heights from `id` up to the root, balancing on the way.
  void fix_upwards(std::int32_t id);
  Node& at(std::int32_t id) { return nodes_[static_cast<std::size_t>(id)]; }
  const Node& at(std::int32_t id) const { return nodes_[static_cast<std::size_t>(id)]; }

  struct Pending {
    std::int32_t id;
    float entry;
  };

  std::vector<Node> nodes_;
  std::int32_t root_ = kNone;
  std::int32_t free_ = kNone;  // free nodes, linked through `parent`
  mutable std::vector<std::int32_t> stack_;
  mutable std::vector<Pending> ray_stack_;
};

}  // namespace engine
