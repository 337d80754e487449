/*
 * Edits a binary tree whose nodes sit in one vector and name each other by index. Inner nodes have
 * exactly two children, so linking a leaf into a non-empty tree takes one more node as its parent,
 * and unlinking it gives that parent back to the free list. Insert, remove and move change the
 * links around one leaf, then fix_upwards refits boxes and heights towards the root while balance
 * rotates. Moves and rotations leave a leaf's id unchanged.
 */
#include "platform/physics/BoundsTree.h"

#include <algorithm>

namespace engine {

namespace {

/// Surface area (halved), the cost a box adds to the queries that reach it.
float area(const Vec3& lo, const Vec3& hi) {
  // A 1 by 2 by 3 box gives 2 + 6 + 3 = 11, half its surface of 22; costs are only compared with
  // each other, so the factor drops out.
  const Vec3 d = hi - lo;
  return d.x * d.y + d.y * d.z + d.z * d.x;
}

}  // namespace

// Growing the vector may move the nodes, so a Node reference taken before this call must not be
// used after it.
std::int32_t BoundsTree::allocate() {
  if (free_ == kNone) {
    nodes_.emplace_back();
    return static_cast<std::int32_t>(nodes_.size() - 1);
  }
  const std::int32_t id = free_;
  free_ = at(id).parent;
  at(id) = Node{};
  return id;
}

void BoundsTree::release(std::int32_t id) {
  at(id).height = -1;
  at(id).parent = free_;
  free_ = id;
}

std::int32_t BoundsTree::insert(const Vec3& lo, const Vec3& hi, std::uint32_t payload) {
  const std::int32_t leaf = allocate();
  Node& n = at(leaf);
  n.lo = lo;
  n.hi = hi;
  n.payload = payload;
  insert_leaf(leaf);
  return leaf;
}

void BoundsTree::remove(std::int32_t leaf) {
  // Unlink first: release overwrites the parent link that remove_leaf starts from.
  remove_leaf(leaf);
  release(leaf);
}

void BoundsTree::move(std::int32_t leaf, const Vec3& lo, const Vec3& hi) {
  remove_leaf(leaf);
  at(leaf).lo = lo;
  at(leaf).hi = hi;
  insert_leaf(leaf);
}

void BoundsTree::insert_leaf(std::int32_t leaf) {
  if (root_ == kNone) {
    root_ = leaf;
    at(leaf).parent = kNone;
    return;
  }
  // The sibling that makes the tree cheapest to query: descend while splitting a child costs less than
  // pairing the leaf with the node itself.
  const Vec3 lo = at(leaf).lo, hi = at(leaf).hi;
  std::int32_t index = root_;
  while (at(index).child1 != kNone) {
    const Node& n = at(index);
    const float node_area = area(n.lo, n.hi);
    const float combined = area(glm::min(n.lo, lo), glm::max(n.hi, hi));
    // Example: a node over unit cubes at x 0 to 1 and 9 to 10 meets a new cube at x 1 to 2. Its
    // box does not grow, so here is 42 and inherited 0; joining the first cube costs 5, the second
    // 19, and the walk goes to the first.
    const float here = 2 * combined;
    const float inherited = 2 * (combined - node_area);
    auto descend_cost = [&](std::int32_t child) {
      const Node& c = at(child);
      const float joined = area(glm::min(c.lo, lo), glm::max(c.hi, hi));
      return (c.child1 == kNone ? joined : joined - area(c.lo, c.hi)) + inherited;
    };
    const float cost1 = descend_cost(n.child1);
    const float cost2 = descend_cost(n.child2);
    if (here < cost1 && here < cost2) break;
    index = cost1 < cost2 ? n.child1 : n.child2;
  }

  const std::int32_t sibling = index;
  const std::int32_t old_parent = at(sibling).parent;
  const std::int32_t parent = allocate();
  Node& p = at(parent);
  p.parent = old_parent;
  p.lo = glm::min(at(sibling).lo, lo);
  p.hi = glm::max(at(sibling).hi, hi);
  // balance reads this height before fix_upwards recomputes it, so it must be right already.
  p.height = at(sibling).height + 1;
  p.child1 = sibling;
  p.child2 = leaf;
  at(sibling).parent = parent;
  at(leaf).parent = parent;
  if (old_parent == kNone) {
    root_ = parent;
  } else if (at(old_parent).child1 == sibling) {
    at(old_parent).child1 = parent;
  } else {
    at(old_parent).child2 = parent;
  }
  fix_upwards(at(leaf).parent);
}

void BoundsTree::remove_leaf(std::int32_t leaf) {
  if (leaf == root_) {
    root_ = kNone;
    return;
  }
  const std::int32_t parent = at(leaf).parent;
  const std::int32_t grandparent = at(parent).parent;
  const std::int32_t sibling = at(parent).child1 == leaf ? at(parent).child2 : at(parent).child1;
  if (grandparent == kNone) {
    // The sibling's box and height still hold and nothing lies above it, so no refit is needed.
    root_ = sibling;
    at(sibling).parent = kNone;
    release(parent);
    return;
  }
  if (at(grandparent).child1 == parent)
    at(grandparent).child1 = sibling;
  else
    at(grandparent).child2 = sibling;
  at(sibling).parent = grandparent;
  release(parent);
  fix_upwards(grandparent);
}

void BoundsTree::fix_upwards(std::int32_t id) {
  while (id != kNone) {
    // The walk goes bottom up, so the children's heights are final here. A rotation may put
    // another node on top, and the walk goes on from that one.
    id = balance(id);
    Node& n = at(id);
    const Node& a = at(n.child1);
    const Node& b = at(n.child2);
    n.height = 1 + std::max(a.height, b.height);
    n.lo = glm::min(a.lo, b.lo);
    n.hi = glm::max(a.hi, b.hi);
    id = n.parent;
  }
}

// If the children have heights 0 and 2, and the taller one's children 1 and 0, a ends at height 1
// and the new top at 2, where a stood at 3.
std::int32_t BoundsTree::balance(std::int32_t ia) {
  Node& a = at(ia);
  if (a.child1 == kNone || a.height < 2) return ia;
  const std::int32_t ib = a.child1;
  const std::int32_t ic = a.child2;
  const int difference = at(ic).height - at(ib).height;
  if (difference > 1 || difference < -1) {
    // The taller child `up` takes a's place; a keeps its other child and the shorter of up's children.
    const bool right = difference > 1;
    const std::int32_t iup = right ? ic : ib;
    const std::int32_t iother = right ? ib : ic;
    Node& up = at(iup);
    // A lead of two levels means up is no leaf, so both children exist.
    const std::int32_t if_ = up.child1;
    const std::int32_t ig = up.child2;
    up.child1 = ia;
    up.parent = a.parent;
    a.parent = iup;
    if (up.parent == kNone) {
      root_ = iup;
    } else if (at(up.parent).child1 == ia) {
      at(up.parent).child1 = iup;
    } else {
      at(up.parent).child2 = iup;
    }
    const bool f_taller = at(if_).height > at(ig).height;
    const std::int32_t keep = f_taller ? if_ : ig;  // stays under `up`
    const std::int32_t give = f_taller ? ig : if_;  // goes to a
    up.child2 = keep;
    if (right)
      a.child2 = give;
    else
      a.child1 = give;
    at(give).parent = ia;
    const Node& o = at(iother);
    const Node& g = at(give);
    // a is refitted before up, whose box and height now build on a's.
    a.lo = glm::min(o.lo, g.lo);
    a.hi = glm::max(o.hi, g.hi);
    a.height = 1 + std::max(o.height, g.height);
    const Node& k = at(keep);
    up.lo = glm::min(a.lo, k.lo);
    up.hi = glm::max(a.hi, k.hi);
    up.height = 1 + std::max(a.height, k.height);
    return iup;
  }
  return ia;
}

}  // namespace engine
