// STUB - replaced by the UI work
#include "platform/ui/UiSystem.h"
#include "platform/core/SceneObject.h"
namespace engine {
void UiSystem::add(UiElement& e) { elements_.push_back(&e); }
void UiSystem::remove(UiElement& e) { std::erase(elements_, &e); }
UiSystem::ScreenRect UiSystem::screen_rect(const SceneObject&) const { return {}; }
bool UiSystem::pointer_pressed(const Vec2&) { return false; }
void UiSystem::pointer_dragged(const Vec2&) {}
void UiSystem::pointer_released(const Vec2&) {}
}  // namespace engine
