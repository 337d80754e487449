#pragma once
// How a component class writes its one self-description:
//
//   class offme : public engine::Component {
//    public:
//     static void describe(engine::ClassBuilder<offme>& c) {
//       c.field("time", &offme::time).field("off", &offme::off).operation("check", &offme::check);
//     }
//     ...
//   };
//
// and is named in its side's list (engine::register_engine_types, register_game_types), which
// main calls at start. A class of a test or tool program's own sources may register itself with
// BARBER_REGISTER(T) in its .cpp instead: the program's own files are always linked.
#include <memory>
#include <type_traits>

#include "platform/object/FieldTypes.h"

namespace engine {

template <class T>
class ClassBuilder : public FieldListBuilder<Component, T> {
 public:
  explicit ClassBuilder(ClassDescription& d) : FieldListBuilder<Component, T>(d.fields), d_(d) {}

  template <class C>
  requires std::is_base_of_v<C, T> ClassBuilder& operation(std::string name, void (C::*fn)()) {
    d_.operations.push_back(
        {std::move(name), false, [fn](Component& c, int) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class C>
  requires std::is_base_of_v<C, T> ClassBuilder& operation(std::string name, void (C::*fn)(int)) {
    d_.operations.push_back(
        {std::move(name), true, [fn](Component& c, int argument) { (static_cast<T&>(c).*fn)(argument); }});
    return *this;
  }
  template <class M, class C>
  requires std::is_base_of_v<C, T> ClassBuilder& field(std::string name, M C::*member) {
    FieldListBuilder<Component, T>::field(std::move(name), member);
    return *this;
  }
  template <class M, class C>
  requires std::is_base_of_v<C, T> ClassBuilder& state(std::string name, M C::*member) {
    FieldListBuilder<Component, T>::state(std::move(name), member);
    return *this;
  }
  ClassBuilder& about(std::string doc, std::string range = {}, std::string unit = {}) {
    FieldListBuilder<Component, T>::about(std::move(doc), std::move(range), std::move(unit));
    return *this;
  }

 private:
  ClassDescription& d_;
};

namespace detail {
template <class T>
unsigned hooks_of() {
  unsigned h = 0;
  // A class that declares its own hook (or inherits one from an intermediate
  // class) has a member pointer type other than Component's.
  if (!std::is_same_v<decltype(&T::on_first_frame), void (Component::*)()>) h |= kHookFirstFrame;
  if (!std::is_same_v<decltype(&T::on_update), void (Component::*)()>) h |= kHookUpdate;
  if (!std::is_same_v<decltype(&T::on_late_update), void (Component::*)()>) h |= kHookLateUpdate;
  if (!std::is_same_v<decltype(&T::on_trigger_stay), void (Component::*)(Collider&)>) h |= kHookTriggerStay;
  if (!std::is_same_v<decltype(&T::on_trigger_exit), void (Component::*)(Collider&)>) h |= kHookTriggerExit;
  if (!std::is_same_v<decltype(&T::on_particle_hit), void (Component::*)(SceneObject&)>)
    h |= kHookParticleHit;
  if (!std::is_same_v<decltype(&T::on_tap), void (Component::*)()>) h |= kHookTap;
  return h;
}
}  // namespace detail

template <class T>
const ClassDescription& register_class(const char* name) {
  static_assert(std::is_base_of_v<Component, T>);
  auto d = std::make_unique<ClassDescription>();
  d->name = name;
  d->type = typeid(T);
  d->hooks = detail::hooks_of<T>();
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    d->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
  d->is_instance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  ClassBuilder<T> builder(*d);
  T::describe(builder);
  return ClassRegistry::instance().add(std::move(d));
}

}  // namespace engine

#define BARBER_REGISTER(T)                                                   \
  namespace {                                                                \
  [[maybe_unused]] const ::engine::ClassDescription& barber_registered_##T = \
      ::engine::register_class<T>(#T);                                       \
  }
