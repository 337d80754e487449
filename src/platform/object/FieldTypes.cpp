/*
 * Reads JSON scene values into C++ fields, copies fields when objects are cloned and writes them
 * back as JSON. Each handler gets a bare address and casts it to its own type, so the caller must
 * pair handler and storage correctly. A bad value is reported to the LoadContext with its path,
 * and the caller carries on with the next field. References to objects are filled by callbacks
 * given to the context, so a field being loaded must keep its address until its callback has run.
 * Structs pass the work on to the handlers of their fields.
 */
#include "platform/object/FieldTypes.h"

#include <cmath>
#include <limits>

#include "platform/reflect/ClassDescription.h"

namespace engine {

namespace {

using nlohmann::json;

// The cast checks nothing: V must be the type that really lives at p. TypeOf in the header keeps
// this true by choosing the handler from the member's declared type.
template <class V>
V& as(void* p) {
  return *static_cast<V*>(p);
}
template <class V>
const V& as(const void* p) {
  return *static_cast<const V*>(p);
}

class BoolType : public FieldType {
 public:
  FieldKind kind() const override { return FieldKind::Bool; }
  std::string describe() const override { return "true or false"; }
  void load(const JsonValue& v, void* dst, LoadContext& ctx, const std::string& path) const override {
    // A refused value returns before the write, so the field keeps what it held, normally the
    // default of its class. The number, string, vector and colour types below do the same, whereas
    // reference types empty the field first.
    if (!v.is_boolean()) return ctx.error(path, "expected " + describe());
    as<bool>(dst) = v.get_bool();
  }
  void copy(const void* src, void* dst, const CloneMap&) const override { as<bool>(dst) = as<bool>(src); }
  json to_json(const void* src) const override { return as<bool>(src); }
};

class IntType : public FieldType {
 public:
  FieldKind kind() const override { return FieldKind::Int; }
  std::string describe() const override { return "a 32-bit integer"; }
  void load(const JsonValue& v, void* dst, LoadContext& ctx, const std::string& path) const override {
    if (v.is_number_integer()) {
      // Signed and unsigned values are widened to one type so that a single range test serves
      // both. 4294967295 fails the test and is reported, where a plain cast to 32 bits would have
      // made it -1.
      const auto wide = v.is_number_unsigned() ? static_cast<long double>(v.get_uint64())
                                               : static_cast<long double>(v.get_int64());
      if (wide >= std::numeric_limits<std::int32_t>::min() &&
          wide <= std::numeric_limits<std::int32_t>::max()) {
        as<std::int32_t>(dst) = static_cast<std::int32_t>(wide);
        return;
      }
    }
    // Reached both by values that are not integers and by integers outside the 32-bit range.
    ctx.error(path, "expected " + describe());
  }
  void copy(const void* src, void* dst, const CloneMap&) const override {
    as<std::int32_t>(dst) = as<std::int32_t>(src);
  }
  json to_json(const void* src) const override { return as<std::int32_t>(src); }
};

class FloatType : public FieldType {
 public:
  FieldKind kind() const override { return FieldKind::Float; }
  std::string describe() const override { return "a number"; }
  void load(const JsonValue& v, void* dst, LoadContext& ctx, const std::string& path) const override {
    if (!v.is_number()) return ctx.error(path, "expected " + describe());
    const double d = v.get_double();
    // Tested as a double, before narrowing, because converting a value beyond the range of float
    // is undefined behaviour. 1e39 is a valid double but stops here, as float ends near 3.4e38.
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
      return ctx.error(path, "number out of range");
    as<float>(dst) = static_cast<float>(d);
  }
  void copy(const void* src, void* dst, const CloneMap&) const override { as<float>(dst) = as<float>(src); }
  // The JSON library keeps fractions as double, so a field loaded from 0.1 is written as about
  // 0.100000001, the nearest float.
  json to_json(const void* src) const override { return as<float>(src); }
};

class StringType : public FieldType {
 public:
  FieldKind kind() const override { return FieldKind::String; }
  std::string describe() const override { return "a string"; }
  void load(const JsonValue& v, void* dst, LoadContext& ctx, const std::string& path) const override {
    if (!v.is_string()) return ctx.error(path, "expected " + describe());
    as<std::string>(dst).assign(v.string());
  }
  void copy(const void* src, void* dst, const CloneMap&) const override {
    as<std::string>(dst) = as<std::string>(src);
  }
  json to_json(const void* src) const override { return as<std::string>(src); }
};

/// Reads N finite numbers from an array; false when the value is not such an array.
template <std::size_t N>
bool numbers(const JsonValue& v, float (&out)[N], std::size_t min_count = N) {
  // min_count permits a shorter array: with N = 4 and min_count = 3, three or four entries pass.
  // Entries not given leave their place in out as the caller set it. A bad entry part way leaves
  // the earlier ones written, which is why callers read into a local array and assign the field
  // only on success.
  if (!v.is_array() || v.size() < min_count || v.size() > N) return false;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) return false;
    const double d = v[i].get_double();
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
    out[i] = static_cast<float>(d);
  }
  return true;
}

class Vec2Type : public FieldType {
 public:
  FieldKind kind() const override { return FieldKind::Vec2; }
  std::string describe() const override { return "an array of 2 numbers"; }
  void load(const JsonValue& v, void* dst, LoadContext& ctx, const std::string& path) const override {
    float n[2];
    if (!numbers(v, n)) return ctx.error(path, "expected " + describe());
    as<Vec2>(dst) = {n[0], n[1]};
  }
  void copy(const void* src, void* dst, const CloneMap&) const override { as<Vec2>(dst) = as<Vec2>(src); }
  // Numbers in braces become a JSON array, the form that load reads.
  json to_json(const void* src) const override { return {as<Vec2>(src).x, as<Vec2>(src).y}; }
};

class Vec3Type : public FieldType {
 public:
  FieldKind kind() const override { return FieldKind::Vec3; }
  std::string describe() const override { return "an array of 3 numbers"; }
  void load(const JsonValue& v, void* dst, LoadContext& ctx, const std::string& path) const override {
    float n[3];
    if (!numbers(v, n)) return ctx.error(path, "expected " + describe());
    as<Vec3>(dst) = {n[0], n[1], n[2]};
  }
  void copy(const void* src, void* dst, const CloneMap&) const override { as<Vec3>(dst) = as<Vec3>(src); }
  json to_json(const void* src) const override {
    const Vec3& p = as<Vec3>(src);
    return {p.x, p.y, p.z};
  }
};

// Accepts "#rrggbb" and "#rrggbbaa" in either letter case and gives channels from 0 to 1. On a
// wrong length, a missing '#' or a bad digit it returns false and leaves out untouched.
bool hex_colour(std::string_view s, Colour& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  unsigned channels[4] = {0, 0, 0, 255};
  // i stands one character before each pair. With 7 characters it takes 0, 2 and 4, reads the
  // pairs at 1, 3 and 5 and fills channels 0, 1 and 2; alpha keeps its 255. With 9 characters i
  // also reaches 6, which fills channel 3.
  for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
    unsigned value = 0;
    for (char c : s.substr(i + 1, 2)) {
      // Moves the first digit up to make room for the second: "8f" gives 8, then 8 * 16 + 15 =
      // 143, which becomes about 0.56 after the division by 255.
      value <<= 4;
      if (c >= '0' && c <= '9')
        value |= c - '0';
      else if (c >= 'a' && c <= 'f')
        value |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        value |= c - 'A' + 10;
      else
        return false;
    }
    channels[i / 2] = value;
  }
  out = {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
  return true;
}

class ColourType : public FieldType {
 public:
  FieldKind kind() const override { return FieldKind::Colour; }
  std::string describe() const override { return "a colour ([r, g, b], [r, g, b, a] or \"#rrggbb\")"; }
  void load(const JsonValue& v, void* dst, LoadContext& ctx, const std::string& path) const override {
    Colour c;
    // Alpha starts at 1, so an array of three numbers gives an opaque colour.
    float n[4] = {1, 1, 1, 1};
    // A string that is no hex colour goes on to numbers(), which refuses it for not being an
    // array, so every bad form ends in the same error.
    if (v.is_string() && hex_colour(v.string(), c)) {
      as<Colour>(dst) = c;
    } else if (numbers(v, n, 3)) {
      as<Colour>(dst) = {n[0], n[1], n[2], n[3]};
    } else {
      ctx.error(path, "expected " + describe());
    }
  }
  void copy(const void* src, void* dst, const CloneMap&) const override { as<Colour>(dst) = as<Colour>(src); }
  json to_json(const void* src) const override {
    const Colour& c = as<Colour>(src);
    return {c.r, c.g, c.b, c.a};
  }
};

class ObjectRefType : public FieldType {
 public:
  FieldKind kind() const override { return FieldKind::ObjectRef; }
  std::string describe() const override { return "an object reference (an id or a path)"; }
  void load(const JsonValue& v, void* dst, LoadContext& ctx, const std::string& path) const override {
    auto* ref = &as<Ref<SceneObject>>(dst);
    // Emptied before any check, so null, a wrong type or a name that is not found leaves no
    // earlier target behind.
    ref->reset();
    if (v.is_null()) return;
    if (!v.is_string()) return ctx.error(path, "expected " + describe());
    // The callback writes through the raw pointer ref. Moving or destroying the field before the
    // context has called it would leave that pointer dangling.
    ctx.resolve_object(v, path, [ref](SceneObject& o) { *ref = &o; });
  }
  void copy(const void* src, void* dst, const CloneMap& map) const override {
    // The clone map chooses the target, so the copy need not name the same object as the source.
    as<Ref<SceneObject>>(dst) = map.object(as<Ref<SceneObject>>(src).get());
  }
  json to_json(const void* src) const override {
    const SceneObject* o = as<Ref<SceneObject>>(src).get();
    // Written as a path even where the scene gave an id. An empty reference becomes null, which
    // load accepts.
    return o ? json(o->path()) : json();
  }
  SceneObject* object_of(const void* src) const override { return as<Ref<SceneObject>>(src).get(); }
};

class MaterialRefType : public FieldType {
 public:
  FieldKind kind() const override { return FieldKind::MaterialRef; }
  std::string describe() const override { return "the name of a material of the scene"; }
  void load(const JsonValue& v, void* dst, LoadContext& ctx, const std::string& path) const override {
    auto& ref = as<Ref<Material>>(dst);
    ref.reset();
    if (v.is_null()) return;
    if (!v.is_string()) return ctx.error(path, "expected " + describe());
    // Materials are asked for at once, with no callback. If the context returns nullptr the
    // reference stays empty.
    if (Material* m = ctx.material(std::string(v.string()), path)) ref = m;
  }
  void copy(const void* src, void* dst, const CloneMap& map) const override {
    as<Ref<Material>>(dst) = map.material(as<Ref<Material>>(src).get());
  }
  json to_json(const void* src) const override {
    const Material* m = as<Ref<Material>>(src).get();
    return m ? json(m->name()) : json();
  }
};

// Loads a call to be made later: a target component, an operation of its class and, where the
// operation takes one, an integer. Class and operation are looked up in the registry during the
// load, so a class must be registered before scenes that wire to it are read.
class WiringType : public FieldType {
 public:
  FieldKind kind() const override { return FieldKind::Wiring; }
  std::string describe() const override {
    return "a wiring {\"object\", \"class\", \"operation\"[, \"argument\"]}";
  }
  void load(const JsonValue& v, void* dst, LoadContext& ctx, const std::string& path) const override {
    auto* w = &as<Wiring>(dst);
    *w = Wiring{};
    if (!v.is_object()) return ctx.error(path, "expected " + describe());
    // An unknown key is reported but does not end the load. If "args" is written for "argument"
    // and the operation needs one, both the unknown key and the missing argument are reported.
    for (const JsonValue::Member& m : v.members())
      if (m.key != "object" && m.key != "class" && m.key != "operation" && m.key != "argument")
        ctx.error(path + "." + std::string(m.key), "unknown key of a wiring");
    const JsonValue* object = v.find("object");
    const JsonValue* cls_value = v.find("class");
    const JsonValue* op_value = v.find("operation");
    const JsonValue* argument = v.find("argument");
    if (!object || !object->is_string()) return ctx.error(path, "a wiring needs an \"object\"");
    if (!cls_value || !cls_value->is_string()) return ctx.error(path, "a wiring needs a \"class\"");
    if (!op_value || !op_value->is_string()) return ctx.error(path, "a wiring needs an \"operation\"");
    const std::string cls(cls_value->string());
    const std::string op(op_value->string());
    const ClassDescription* d = ClassRegistry::instance().find(cls);
    if (!d) return ctx.error(path + ".class", "unknown class '" + cls + "'");
    const OperationInfo* info = d->operation(op);
    if (!info) return ctx.error(path + ".operation", cls + " has no operation '" + op + "'");
    // The argument must be present exactly when the operation takes one. A surplus argument is an
    // error too, so a wiring to the wrong operation does not pass unnoticed.
    if (info->takes_argument) {
      if (!argument || !argument->is_number_integer())
        return ctx.error(path, cls + "." + op + " needs an integer \"argument\"");
      // Reuses the range test of integer fields, so 3000000000 is reported under ".argument".
      int_type().load(*argument, &w->argument, ctx, path + ".argument");
    } else if (argument) {
      return ctx.error(path + ".argument", cls + "." + op + " takes no argument");
    }
    // Set before the object is resolved. If the object lacks the component, the wiring ends with
    // an operation but no target.
    w->operation = info;
    // The path is copied because this call's string may be gone when the callback runs. ctx is
    // held by reference and w by address, so both the context and the field must still exist then.
    ctx.resolve_object(*object, path + ".object", [w, d, &ctx, path](SceneObject& o) {
      for (const auto& c : o.components()) {
        // is_instance is a dynamic_cast, so a component of a derived class also fits. With several
        // that fit, the first in the object's component order is taken.
        if (d->is_instance(*c)) {
          w->target = c.get();
          return;
        }
      }
      ctx.error(path + ".object", "object '" + o.name() + "' has no " + d->name);
    });
  }
  void copy(const void* src, void* dst, const CloneMap& map) const override {
    const Wiring& from = as<Wiring>(src);
    Wiring& to = as<Wiring>(dst);
    // Only the target belongs to one object and goes through the map. The operation points into
    // the registered class description, which source and copy share.
    to.target = map.component(from.target.get());
    to.operation = from.operation;
    to.argument = from.argument;
  }
  json to_json(const void* src) const override { return as<Wiring>(src).describe(); }
};

}  // namespace

// A static inside a function is built at its first call. A class registered by a static
// initialiser in another source file therefore finds its handlers ready, whatever order the files
// are initialised in. The same holds for the functions that follow, and the addresses stay valid
// for field entries to keep.
const FieldType& bool_type() {
  static const BoolType t;
  return t;
}
const FieldType& int_type() {
  static const IntType t;
  return t;
}
const FieldType& float_type() {
  static const FloatType t;
  return t;
}
const FieldType& string_type() {
  static const StringType t;
  return t;
}
const FieldType& vec2_type() {
  static const Vec2Type t;
  return t;
}
const FieldType& vec3_type() {
  static const Vec3Type t;
  return t;
}
const FieldType& colour_type() {
  static const ColourType t;
  return t;
}
const FieldType& object_ref_type() {
  static const ObjectRefType t;
  return t;
}
const FieldType& material_ref_type() {
  static const MaterialRefType t;
  return t;
}
const FieldType& wiring_type() {
  static const WiringType t;
  return t;
}

std::string component_class_name(const std::type_info& type) {
  if (const ClassDescription* d = ClassRegistry::instance().of(std::type_index(type))) return d->name;
  // This text is implementation-defined and often mangled, so the result suits messages but not
  // lookups.
  return type.name();
}

std::string EnumType::describe() const {
  std::string s = "one of " + std::string(name_) + " (";
  for (std::size_t i = 0; i < count_; ++i) {
    // The separator goes before each entry but the first: entries A and B of an enumeration Mode
    // give "one of Mode (A, B) by name or number".
    if (i) s += ", ";
    s += entries_[i].name;
  }
  return s + ") by name or number";
}

void EnumType::load(const JsonValue& v, void* dst, LoadContext& ctx, const std::string& path) const {
  int value = 0;
  // A string is compared with names only. "2" is not read as the number 2 and fails unless an
  // entry has that name.
  if (v.is_string() && enum_value(std::string(v.string()), value)) {
    as<std::int32_t>(dst) = value;
    return;
  }
  if (v.is_number_integer()) {
    // A number must equal the value of an entry, so loading cannot store a value without a name.
    // It is compared before narrowing, so a large number is not cut down to one that happens to
    // match.
    for (std::size_t i = 0; i < count_; ++i) {
      if (v.get_int64() == entries_[i].value) {
        as<std::int32_t>(dst) = entries_[i].value;
        return;
      }
    }
  }
  ctx.error(path, "expected " + describe());
}

json EnumType::to_json(const void* src) const {
  const std::int32_t v = as<std::int32_t>(src);
  const std::string_view n = name_of(v);
  // A value without a name is written as its number. That shows what the field holds, though load
  // would refuse it.
  return n.empty() ? json(v) : json(std::string(n));
}

bool EnumType::enum_value(const std::string& name, int& value) const {
  for (std::size_t i = 0; i < count_; ++i) {
    if (entries_[i].name == name) {
      value = entries_[i].value;
      return true;
    }
  }
  return false;
}

std::string_view EnumType::name_of(int value) const {
  // Where two names share a value the first in the table wins, so a field may be written under
  // another name than the scene used.
  for (std::size_t i = 0; i < count_; ++i)
    if (entries_[i].value == value) return entries_[i].name;
  return {};
}

void StructType::load(const JsonValue& v, void* dst, LoadContext& ctx, const std::string& path) const {
  if (!v.is_object()) return ctx.error(path, "expected " + describe());
  // Goes through the keys present, not the fields described: a field the scene leaves out keeps
  // its value and raises no error. The loop runs on after an error, so one load reports all the
  // bad keys of the object.
  for (const JsonValue::Member& m : v.members()) {
    const std::string key(m.key);
    const FieldInfo* f = fields_.find(key);
    // Extends the path for messages: key "x" inside "Shop.price" is reported as "Shop.price.x".
    const std::string field_path = path + "." + key;
    if (!f) {
      ctx.error(field_path, name_ + " has no field '" + key + "'");
    } else if (!f->scene_data) {
      ctx.error(field_path, name_ + "." + key + " is run-time state, not scene data");
    } else {
      // dst is the struct's own address, and access turns it into the address of the member.
      f->type->load(m.value, f->access(dst), ctx, field_path);
    }
  }
}

void StructType::copy(const void* src, void* dst, const CloneMap& map) const {
  // Run-time state is copied along with scene fields, but a member that describe() does not list
  // is not. The const_cast is needed because access takes a mutable pointer; the source is only
  // read.
  for (const FieldInfo& f : fields_.fields)
    f.type->copy(f.access(const_cast<void*>(src)), f.access(dst), map);
}

json StructType::to_json(const void* src) const {
  // Starting from an object makes a struct without fields give {} and not null. State fields are
  // written too, so load would refuse some of this output.
  json out = json::object();
  for (const FieldInfo& f : fields_.fields) out[f.name] = f.type->to_json(f.access(const_cast<void*>(src)));
  return out;
}

}  // namespace engine
