/*
 * Pairs each C++ field type with one shared handler at compile time, and records how to reach the
 * fields of a class. A builder takes a member pointer, finds the handler through TypeOf and
 * appends an entry; loading, cloning and writing then work through such entries with untyped
 * addresses. Arrays and structs hand their parts to the handlers of those parts, so nesting works
 * to any depth. Handlers are function-local statics that last until the program ends, which lets
 * entries keep plain pointers to them.
 */
#pragma once
// The FieldType of each C++ type that a described field may have:
//   bool, std::int32_t, float, std::string, Vec2, Vec3, Colour, enumerations
//   declared with BARBER_ENUM, AudioClip, Picture, Ref<SceneObject>,
//   Ref<Material>, Ref<AnyComponent>, Wiring, described structs and
//   std::vector of any of these.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/object/Material.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Wiring.h"
#include "platform/reflect/EnumNames.h"
#include "platform/reflect/FieldType.h"

namespace engine {

template <class T>
struct TypeOf;  // no definition: a field of an undescribed type does not compile

// Matches the exact type, with no conversions: a double or unsigned member has no TypeOf and must
// be declared as one of the listed types.
template <class T>
const FieldType& field_type_of() {
  return TypeOf<T>::get();
}

const FieldType& bool_type();
const FieldType& int_type();
const FieldType& float_type();
const FieldType& string_type();
const FieldType& vec2_type();
const FieldType& vec3_type();
const FieldType& colour_type();
const FieldType& object_ref_type();
const FieldType& material_ref_type();
const FieldType& wiring_type();

// clang-format off
template <> struct TypeOf<bool> { static const FieldType& get() { return bool_type(); } };
template <> struct TypeOf<std::int32_t> { static const FieldType& get() { return int_type(); } };
template <> struct TypeOf<float> { static const FieldType& get() { return float_type(); } };
template <> struct TypeOf<std::string> { static const FieldType& get() { return string_type(); } };
template <> struct TypeOf<Vec2> { static const FieldType& get() { return vec2_type(); } };
template <> struct TypeOf<Vec3> { static const FieldType& get() { return vec3_type(); } };
template <> struct TypeOf<Colour> { static const FieldType& get() { return colour_type(); } };
template <> struct TypeOf<Ref<SceneObject>> { static const FieldType& get() { return object_ref_type(); } };
template <> struct TypeOf<Ref<Material>> { static const FieldType& get() { return material_ref_type(); } };
template <> struct TypeOf<Wiring> { static const FieldType& get() { return wiring_type(); } };
// clang-format on

/// A 32-bit enumeration with named values.
class EnumType : public FieldType {
 public:
  // Keeps a view and a pointer, not copies, so the name and the entries must outlive this object.
  // TypeOf below passes the static tables of EnumNames.
  EnumType(std::string_view name, const EnumEntry* entries, std::size_t count)
      : name_(name), entries_(entries), count_(count) {}
  FieldKind kind() const override { return FieldKind::Enum; }
  std::string describe() const override;
  void load(const JsonValue& value, void* dst, LoadContext& ctx, const std::string& path) const override;
  void copy(const void* src, void* dst, const CloneMap&) const override {
    *static_cast<std::int32_t*>(dst) = *static_cast<const std::int32_t*>(src);
  }
  nlohmann::json to_json(const void* src) const override;
  bool enum_value(const std::string& name, int& value) const override;
  /// The name of a value, or empty when the value has none.
  std::string_view name_of(int value) const;

 private:
  std::string_view name_;
  const EnumEntry* entries_;
  std::size_t count_;
};

template <class E>
requires std::is_enum_v<E>
struct TypeOf<E> {
  // load and copy write through a std::int32_t pointer. With an enumeration of one byte they would
  // overwrite the three bytes that follow it.
  static_assert(sizeof(E) == sizeof(std::int32_t), "described enumerations are stored as 32-bit integers");
  static const FieldType& get() {
    static const EnumType type(EnumNames<E>::name, EnumNames<E>::entries.data(),
                               EnumNames<E>::entries.size());
    return type;
  }
};

/// A name of an asset (clip, picture); scene data gives a string.
template <class A>
class AssetType : public FieldType {
 public:
  FieldKind kind() const override { return FieldKind::Asset; }
  std::string describe() const override { return "the name of a " + std::string(A::kAssetKind); }
  void load(const JsonValue& value, void* dst, LoadContext& ctx, const std::string& path) const override {
    // Null resets the whole asset value, while a string below replaces just its name and leaves
    // other members alone. No lookup happens here, so a name that matches no asset is not noticed
    // at this point.
    if (value.is_null()) {
      *static_cast<A*>(dst) = A{};
    } else if (value.is_string()) {
      static_cast<A*>(dst)->name = std::string(value.string());
    } else {
      ctx.error(path, "expected " + describe());
    }
  }
  void copy(const void* src, void* dst, const CloneMap&) const override {
    *static_cast<A*>(dst) = *static_cast<const A*>(src);
  }
  nlohmann::json to_json(const void* src) const override { return static_cast<const A*>(src)->name; }
};

// A type with a kAssetKind member is taken as an asset, so a new kind needs no entry in this
// header; it must also have a string member called name. A type that also had a StructBuilder
// describe() would match two specialisations and not compile.
template <class A>
requires requires {
  A::kAssetKind;
}
struct TypeOf<A> {
  static const FieldType& get() {
    static const AssetType<A> type;
    return type;
  }
};

/// Name of a component class for messages, before or after registration.
std::string component_class_name(const std::type_info& type);

/// A reference to a component: scene data names the object, the field's type picks the component.
template <class T>
class ComponentRefType : public FieldType {
 public:
  FieldKind kind() const override { return FieldKind::ComponentRef; }
  std::string describe() const override { return "a reference to an object with a " + class_name(); }
  void load(const JsonValue& value, void* dst, LoadContext& ctx, const std::string& path) const override {
    auto* ref = static_cast<Ref<T>*>(dst);
    // Emptied first, so that null, a wrong type or an object without the component ends as an
    // empty reference.
    ref->reset();
    if (value.is_null()) return;
    if (!value.is_string()) {
      ctx.error(path, "expected " + describe());
      return;
    }
    // The callback keeps its own copy of the path but refers to ctx and to the field itself, which
    // must both stay in place until it has run.
    ctx.resolve_object(value, path, [ref, &ctx, path](SceneObject& o) {
      if (T* c = o.get_component<T>()) {
        *ref = c;
      } else {
        ctx.error(path, "object '" + o.name() + "' has no " + class_name());
      }
    });
  }
  // The static_cast is unchecked. It relies on the clone map answering with a component that is a
  // T, as the source's target is.
  void copy(const void* src, void* dst, const CloneMap& map) const override {
    *static_cast<Ref<T>*>(dst) = static_cast<T*>(map.component(static_cast<const Ref<T>*>(src)->get()));
  }
  nlohmann::json to_json(const void* src) const override {
    const T* c = static_cast<const Ref<T>*>(src)->get();
    return c ? nlohmann::json(c->object().path()) : nlohmann::json();
  }
  // Lets code that knows only the FieldType find the object behind the reference. The component
  // must be attached, since object() dereferences its owner pointer.
  SceneObject* object_of(const void* src) const override {
    T* c = static_cast<const Ref<T>*>(src)->get();
    return c ? &c->object() : nullptr;
  }

 private:
  // Looked up at each call and not stored, so a handler created before T is registered still shows
  // the registered name afterwards.
  static std::string class_name() { return component_class_name(typeid(T)); }
};

// The base class test needs the full definition of T; a forward declaration is not enough where
// the field is described.
template <class T>
requires std::is_base_of_v<Component, T>
struct TypeOf<Ref<T>> {
  static const FieldType& get() {
    static const ComponentRefType<T> type;
    return type;
  }
};

template <class T>
class ArrayType : public FieldType {
 public:
  FieldKind kind() const override { return FieldKind::Array; }
  std::string describe() const override { return "an array of " + element_type()->describe(); }
  void load(const JsonValue& value, void* dst, LoadContext& ctx, const std::string& path) const override {
    auto* v = static_cast<std::vector<T>*>(dst);
    if (!value.is_array()) {
      ctx.error(path, "expected " + describe());
      return;
    }
    // Clearing first makes resize create fresh elements. Without it, an entry that is refused
    // would keep the value of an earlier one.
    v->clear();
    // Full size is set before any element loads, because a reference element gives its address to
    // a callback. Growing the vector step by step could move elements and leave those addresses
    // dangling.
    v->resize(value.size());
    // The index goes into the path, so the third entry of "Shop.prices" is reported as
    // "Shop.prices[2]".
    for (std::size_t i = 0; i < value.size(); ++i)
      element_type()->load(value[i], &(*v)[i], ctx, path + "[" + std::to_string(i) + "]");
  }
  void copy(const void* src, void* dst, const CloneMap& map) const override {
    const auto& from = *static_cast<const std::vector<T>*>(src);
    auto& to = *static_cast<std::vector<T>*>(dst);
    // Source and destination must be different vectors: on the same one this would empty the
    // source before it is read.
    to.clear();
    to.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) element_type()->copy(&from[i], &to[i], map);
  }
  nlohmann::json to_json(const void* src) const override {
    nlohmann::json out = nlohmann::json::array();
    const auto& v = *static_cast<const std::vector<T>*>(src);
    for (const T& e : v) out.push_back(element_type()->to_json(&e));
    return out;
  }
  // Asked for at each use and not stored, so a struct can hold a vector of its own type. Storing
  // it would request the struct's handler while that was still being built. Nested vectors chain
  // through here: std::vector<std::vector<float>> describes itself as "an array of an array of a
  // number".
  const FieldType* element_type() const override { return &field_type_of<T>(); }
  std::size_t size(const void* src) const override { return static_cast<const std::vector<T>*>(src)->size(); }
  const void* element(const void* src, std::size_t i) const override {
    const auto& v = *static_cast<const std::vector<T>*>(src);
    // An index equal to or beyond the size gives nullptr, so an empty array has no element 0.
    return i < v.size() ? &v[i] : nullptr;
  }
};

template <class T>
struct TypeOf<std::vector<T>> {
  static const FieldType& get() {
    static const ArrayType<T> type;
    return type;
  }
};

/// A plain struct described by `static void describe(StructBuilder<T>&)`; scene data gives an object.
class StructType : public FieldType {
 public:
  StructType(std::string name, FieldList fields) : name_(std::move(name)), fields_(std::move(fields)) {}
  FieldKind kind() const override { return FieldKind::Struct; }
  std::string describe() const override { return "a " + name_ + " object"; }
  void load(const JsonValue& value, void* dst, LoadContext& ctx, const std::string& path) const override;
  void copy(const void* src, void* dst, const CloneMap& map) const override;
  nlohmann::json to_json(const void* src) const override;
  // Points into this object, so the list is valid as long as the type is.
  const FieldList* struct_fields() const override { return &fields_; }

 private:
  std::string name_;
  FieldList fields_;
};

/// Builds a FieldList; `Root` is the type through which owners are passed (Component or the struct).
template <class Root, class T>
class FieldListBuilder {
 public:
  // Holds a reference and writes straight into the caller's list, which must outlive the builder.
  explicit FieldListBuilder(FieldList& list) : list_(list) {}

  /// A field that scene data fills.
  template <class M, class C>
  requires std::is_base_of_v<C, T> FieldListBuilder& field(std::string name, M C::*member) {
    add(std::move(name), member, true);
    return *this;
  }
  /// Run-time state: readable by scripts and debugging views, refused in scene files.
  template <class M, class C>
  requires std::is_base_of_v<C, T> FieldListBuilder& state(std::string name, M C::*member) {
    // The false flag is what StructType::load tests before it writes; copy and to_json treat the
    // field like the others.
    add(std::move(name), member, false);
    return *this;
  }
  /// What the field described last means to a designer: one line, and where it has them its sensible
  /// values and their unit.
  FieldListBuilder& about(std::string doc, std::string range = {}, std::string unit = {}) {
    // Works on the newest entry, so it must follow a field() or state() call. On an empty list
    // back() is undefined.
    FieldInfo& last = list_.fields.back();
    last.doc = std::move(doc);
    last.range = std::move(range);
    last.unit = std::move(unit);
    return *this;
  }

 private:
  template <class M, class C>
  void add(std::string name, M C::*member, bool scene_data) {
    list_.fields.push_back(FieldInfo{std::move(name),
                                     &field_type_of<M>(),
                                     [member](void* root) -> void* {
                                       // The address must have been passed as a Root pointer.
                                       // Casting to Root first and then down to T lets the
                                       // compiler adjust the address if the Component part does
                                       // not lie at the start of T; a direct cast from void* to T
                                       // would skip that.
                                       T* owner = static_cast<T*>(static_cast<Root*>(root));
                                       return &(owner->*member);
                                     },
                                     scene_data,
                                     {},
                                     {},
                                     {}});
  }
  FieldList& list_;
};

// With Root and T the same, the address passed to access is simply that of the struct.
template <class T>
using StructBuilder = FieldListBuilder<T, T>;

template <class T>
requires requires(StructBuilder<T>& b) {
  T::describe(b);
}
struct TypeOf<T> {
  static const FieldType& get() {
    // The lambda runs once, at the first use of T as a field type, and the list is complete before
    // it moves into the constant handler.
    static const StructType type = [] {
      FieldList list;
      StructBuilder<T> builder(list);
      T::describe(builder);
      return StructType(T::kStructName, std::move(list));
    }();
    return type;
  }
};

}  // namespace engine
