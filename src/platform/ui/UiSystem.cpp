#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/input/Input.h"
#include "platform/object/SceneObject.h"
#include "platform/object/World.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiElement.h"

namespace engine {

namespace {

/// Where an element stands in the hierarchy: the object's sibling indices from
/// its root down, then the component's index on the object. A parent's path is
/// a prefix of its children's, so it sorts (and draws) before them.
struct HierarchyKey {
  std::vector<std::size_t> path;
  std::size_t component = 0;
  bool operator<(const HierarchyKey& other) const {
    if (path != other.path) return path < other.path;
    return component < other.component;
  }
};

template <class List, class Item>
std::size_t index_in(const List& list, const Item& item) {
  return static_cast<std::size_t>(std::distance(list.begin(), std::find(list.begin(), list.end(), item)));
}

HierarchyKey key_of(const UiElement& e) {
  HierarchyKey key;
  const SceneObject& o = e.object();
  const auto& components = o.components();
  key.component = static_cast<std::size_t>(std::distance(
      components.begin(),
      std::find_if(components.begin(), components.end(), [&e](const auto& c) { return c.get() == &e; })));
  const SceneObject* current = &o;
  while (const SceneObject* parent = current->parent()) {
    key.path.push_back(index_in(parent->transform().children(), &current->transform()));
    current = parent;
  }
  key.path.push_back(index_in(current->world()->roots(), current));
  std::reverse(key.path.begin(), key.path.end());
  return key;
}

// Where on a rectangle an anchor sits, as fractions of its size (y down).
Vec2 anchor_fraction(UiRect::Anchor anchor) {
  switch (anchor) {
    case UiRect::Anchor::TopLeft:
      return {0, 0};
    case UiRect::Anchor::Top:
      return {0.5f, 0};
    case UiRect::Anchor::TopRight:
      return {1, 0};
    case UiRect::Anchor::Left:
      return {0, 0.5f};
    case UiRect::Anchor::Centre:
      return {0.5f, 0.5f};
    case UiRect::Anchor::Right:
      return {1, 0.5f};
    case UiRect::Anchor::BottomLeft:
      return {0, 1};
    case UiRect::Anchor::Bottom:
      return {0.5f, 1};
    case UiRect::Anchor::BottomRight:
      return {1, 1};
  }
  return {0, 0};
}

}  // namespace

void UiSystem::set_screen_size(const Vec2& pixels) {
  screen_ = glm::max(pixels, Vec2{0, 0});
  fit();
}

void UiSystem::set_pixel_ratio(float pixels_per_point) {
  pixel_ratio_ = pixels_per_point > 0 ? pixels_per_point : 1;
  fit();
}

void UiSystem::fit() {
  const float wide = std::min(screen_.y / kReferenceResolution.y, screen_.x / kMinimumWidth);
  // Only an upright screen trades width for size: a landscape layout has no room to give.
  const float finger = screen_.y > screen_.x
                           ? std::min({kUprightPointsPerUnit * pixel_ratio_, screen_.x / kUprightMinimum.x,
                                       screen_.y / kUprightMinimum.y})
                           : 0;
  upright_ = finger > wide;
  scale_ = upright_ ? finger : wide;
}

Vec2 UiSystem::canvas_size() const {
  const float s = scale();
  return s > 0 ? screen_ / s : kReferenceResolution;
}

void UiSystem::add(UiElement& e) {
  if (e.ui_slot_ >= 0) return;
  e.ui_slot_ = static_cast<int>(elements_.size());
  elements_.push_back(&e);
  order_stale_ = true;
}

void UiSystem::remove(UiElement& e) {
  if (e.ui_slot_ >= 0) {
    elements_[static_cast<std::size_t>(e.ui_slot_)] = nullptr;
    e.ui_slot_ = -1;
    ++vacant_;
  }
  // A control that goes away mid-press or mid-hover hears the end of it, so it never stays held.
  const auto held = [&e](const auto& c) { return c.second == &e; };
  if (std::any_of(captured_.begin(), captured_.end(), held)) {
    std::erase_if(captured_, held);
    e.pointer_up(last_position_, false);
  }
  if (hovered_ == &e) {
    hovered_ = nullptr;
    e.pointer_hover(false);
  }
  std::erase_if(key_holders_, [&e](const Ref<UiButton>& b) { return b.get() == &e || !b; });
}

const std::vector<UiElement*>& UiSystem::elements() const {
  if (vacant_ > 0) {
    std::erase(elements_, nullptr);
    vacant_ = 0;
    if (!order_stale_)
      for (std::size_t i = 0; i < elements_.size(); ++i) elements_[i]->ui_slot_ = static_cast<int>(i);
  }
  if (!order_stale_) return elements_;
  order_stale_ = false;
  std::vector<std::pair<HierarchyKey, UiElement*>> keyed;
  keyed.reserve(elements_.size());
  for (UiElement* e : elements_) keyed.emplace_back(key_of(*e), e);
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    elements_[i] = keyed[i].second;
    elements_[i]->ui_slot_ = static_cast<int>(i);
  }
  return elements_;
}

UiSystem::ScreenRect UiSystem::screen_rect(const SceneObject& o) const {
  const ScreenRect parent = o.parent() ? screen_rect(*o.parent()) : ScreenRect{{0, 0}, screen_};
  const UiRect* rect = o.rect();
  if (!rect) return parent;
  const UiRect::Placement place = rect->placement(upright_);
  const Vec2 fraction = anchor_fraction(place.anchor);
  const Vec2 size = place.size * scale_;
  // The anchor point on the parent and the rectangle's matching point coincide, moved by the offset.
  const Vec2 anchor_point = parent.min + parent.size * fraction;
  return {anchor_point + place.offset * scale_ - size * fraction, size};
}

UiElement* UiSystem::element_at(const Vec2& position) const {
  const std::vector<UiElement*>& ordered = elements();
  for (auto it = ordered.rbegin(); it != ordered.rend(); ++it)
    if ((*it)->raycast_target && screen_rect((*it)->object()).contains(position)) return *it;
  return nullptr;
}

UiElement* UiSystem::control_at(const Vec2& position) const {
  const UiElement* hit = element_at(position);
  if (!hit) return nullptr;
  for (const SceneObject* o = &hit->object(); o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* e = dynamic_cast<UiElement*>(c.get()); e && e->is_active_and_enabled() && e->is_control())
        return e;
  return nullptr;
}

void UiSystem::set_hovered(UiElement* control) {
  if (hovered_ == control) return;
  UiElement* previous = std::exchange(hovered_, control);
  if (previous) previous->pointer_hover(false);
  if (control) control->pointer_hover(true);
}

UiElement* UiSystem::captured(int key) const {
  for (const auto& [k, e] : captured_)
    if (k == key) return e;
  return nullptr;
}

UiElement* UiSystem::release(int key) {
  UiElement* held = captured(key);
  std::erase_if(captured_, [key](const auto& c) { return c.first == key; });
  return held;
}

bool UiSystem::pointer_pressed(const Vec2& position, int key) {
  last_position_ = position;
  // Only the mouse (or first finger) hovers; further fingers only press.
  const bool hovers = key == 0;
  // A press without a release before it (a lost pointer-up) cancels the old hold.
  if (UiElement* previous = release(key)) previous->pointer_up(position, false);
  if (!element_at(position)) {
    if (hovers) set_hovered(nullptr);
    return false;
  }
  UiElement* control = control_at(position);
  if (hovers) set_hovered(control);
  const bool held_by_another = std::any_of(captured_.begin(), captured_.end(),
                                           [control](const auto& c) { return c.second == control; });
  if (control && !held_by_another) {
    captured_.emplace_back(key, control);
    control->pointer_down(position);
  }
  return true;
}

void UiSystem::pointer_dragged(const Vec2& position, int key) {
  last_position_ = position;
  if (key == 0) set_hovered(control_at(position));
  if (UiElement* held = captured(key)) held->pointer_drag(position);
}

void UiSystem::pointer_released(const Vec2& position, int key) {
  last_position_ = position;
  UiElement* over = control_at(position);
  if (key == 0) set_hovered(over);
  // Let go before the call: a pressed button's wiring may switch the UI around.
  if (UiElement* control = release(key)) control->pointer_up(position, control == over);
}

void UiSystem::pointer_moved(const Vec2& position) {
  last_position_ = position;
  set_hovered(control_at(position));
}

bool UiSystem::reachable(const UiButton& button) const {
  return control_at(screen_rect(button.object()).centre()) == &button;
}

void UiSystem::handle_shortcuts(const Input& input) {
  bool any_down = false;
  for (int k = 0; k < static_cast<int>(Key::Count) && !any_down; ++k)
    any_down = input.key_down(static_cast<Key>(k));
  if (!any_down && key_holders_.empty()) return;  // most frames: nothing to do, not even sorting the elements
  // Holds end when the key is let go or the button goes out of reach (a panel came over it).
  std::erase_if(key_holders_, [&](const Ref<UiButton>& ref) {
    UiButton* b = ref.get();
    if (!b) return true;
    const auto key = b->shortcut_key();
    if (key && input.key_held(*key) && b->is_active_and_enabled() && reachable(*b)) return false;
    b->key_up();
    return true;
  });
  // One button per key that went down: the topmost reachable one bound to it.
  std::vector<Ref<UiButton>> pressed;
  std::vector<Key> taken;
  const std::vector<UiElement*>& ordered = elements();
  for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
    auto* b = dynamic_cast<UiButton*>(*it);
    if (!b) continue;
    const auto key = b->shortcut_key();
    if (!key || !input.key_down(*key) || std::find(taken.begin(), taken.end(), *key) != taken.end()) continue;
    if (!b->interactable || !reachable(*b)) continue;
    taken.push_back(*key);
    pressed.emplace_back(b);
  }
  // Pressed after the choice: a button's wiring may switch the UI around.
  for (const Ref<UiButton>& ref : pressed)
    if (UiButton* b = ref.get(); b && b->is_active_and_enabled()) {
      b->key_down();
      key_holders_.push_back(ref);
    }
}

}  // namespace engine
