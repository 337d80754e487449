/*
 * Turns the text by which a script names something into pointers to a live object, component or
 * field value. The prefix of the text decides the starting point; what follows is split at its
 * dots and walked segment by segment, overwriting one ScriptTarget on the way. Helpers report
 * failure by returning false with the reason filled in, and the walk ends there. Nothing is
 * cached: each call searches the scene again.
 */
#include "app/script/ScriptReference.h"

#include <charconv>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/ui/UiButton.h"

namespace app {

using engine::ClassDescription;
using engine::ClassRegistry;
using engine::FieldKind;
using engine::SceneObject;

// The type is tested first because a target that ends at a field still keeps the field's owner in
// `object`. The result is null when the reference field is empty.
engine::SceneObject* ScriptTarget::as_object() const {
  if (type) return type->object_of(value);
  return object;
}

namespace {

using Result = ScriptReference::Result;
using Status = ScriptReference::Status;

Result invalid(std::string message) {
  return {Status::Invalid, {}, std::move(message)};
}
Result not_found(std::string message) {
  return {Status::NotFound, {}, std::move(message)};
}

struct Segment {
  std::string name;
  std::vector<std::size_t> indices;
};

// "a.b[2].c" -> segments; the first one may be "name:x.y"? No: names with dots are named by path.
bool split(std::string_view text, std::vector<Segment>& out, std::string& error) {
  std::size_t i = 0;
  // With <= a trailing dot gets one more pass: for "a." the second pass starts at i == 2, reads no
  // name and fails, where < would accept the text. Empty text fails the same way, so success means
  // at least one segment.
  while (i <= text.size()) {
    Segment s;
    while (i < text.size() && text[i] != '.' && text[i] != '[') s.name += text[i++];
    while (i < text.size() && text[i] == '[') {
      const std::size_t close = text.find(']', i);
      if (close == std::string_view::npos) {
        error = "unclosed [ in '" + std::string(text) + "'";
        return false;
      }
      std::size_t index = 0;
      const char* b = text.data() + i + 1;
      const char* e = text.data() + close;
      // Parsing into an unsigned type turns down a minus sign, empty brackets and a number too
      // large; p != e turns down leftovers, as in [2x].
      auto [p, ec] = std::from_chars(b, e, index);
      if (ec != std::errc() || p != e) {
        error = "bad index in '" + std::string(text) + "'";
        return false;
      }
      s.indices.push_back(index);
      i = close + 1;
    }
    if (s.name.empty()) {
      error = "empty name in '" + std::string(text) + "'";
      return false;
    }
    out.push_back(std::move(s));
    if (i == text.size()) break;
    // Reached only straight after a closing bracket, as in "a[1]b".
    if (text[i] != '.') {
      error = "unexpected '" + std::string(1, text[i]) + "' in '" + std::string(text) + "'";
      return false;
    }
    ++i;
  }
  return true;
}

SceneObject* find_by(engine::Engine& engine, bool by_tag, const std::string& value) {
  SceneObject* found = nullptr;
  // Two whole walks: an inactive match is taken only when no active one exists, even if it comes
  // earlier in the scene.
  for (bool want_active : {true, false}) {
    ScriptReference::for_each_object(engine, [&](SceneObject& o) {
      if (o.active_in_hierarchy() == want_active && (by_tag ? o.tag() : o.name()) == value) {
        found = &o;
        return false;
      }
      return true;
    });
    if (found) return found;
  }
  return nullptr;
}

// Applies [i] to an array field.
bool index_into(ScriptTarget& t, const std::vector<std::size_t>& indices, const std::string& shown,
                Result& fail) {
  // Each index goes one array deeper, so [1][2] takes entry 2 of entry 1; with no indices the
  // target stays as it was. The bound is checked before element() is called. A failure can leave
  // `t` part of the way in, so it must not be used then.
  for (std::size_t index : indices) {
    if (!t.type || t.type->kind() != FieldKind::Array) {
      fail = invalid(shown + " is not an array");
      return false;
    }
    const std::size_t size = t.type->size(t.value);
    if (index >= size) {
      fail = not_found(shown + "[" + std::to_string(index) + "] is outside the array (" +
                       std::to_string(size) + " entries)");
      return false;
    }
    t.value = t.type->element(t.value, index);
    t.type = t.type->element_type();
  }
  return true;
}

// A field of a component (or struct) reached through `owner_root`.
bool take_field(ScriptTarget& t, const engine::FieldList& fields, void* owner_root,
                const std::string& owner_name, const Segment& s, Result& fail) {
  const engine::FieldInfo* f = fields.find(s.name);
  if (!f) {
    fail = invalid(owner_name + " has no field '" + s.name + "'");
    return false;
  }
  t.type = f->type;
  t.value = f->access(owner_root);
  // `object` is left alone and still names the field's owner; clearing `component` marks that the
  // target now ends at a value.
  t.component = nullptr;
  return index_into(t, s.indices, owner_name + "." + s.name, fail);
}

}  // namespace

void ScriptReference::for_each_object(engine::Engine& engine,
                                      const std::function<bool(SceneObject&)>& visit) {
  // Depth first on an explicit stack. Roots and children are pushed in reverse so that the first
  // is popped first: roots A and B, with C and D under A, are visited as A, C, D, B.
  std::vector<SceneObject*> stack(engine.roots().rbegin(), engine.roots().rend());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // This leaves out the whole subtree, since the children are never pushed.
    if (o->is_destroyed()) continue;
    if (!visit(*o)) return;
    for (std::size_t i = o->child_count(); i-- > 0;) stack.push_back(o->child(i));
  }
}

Result ScriptReference::resolve(engine::Engine& engine, std::string_view text) {
  if (text.empty()) return invalid("empty reference");
  ScriptTarget t;
  std::vector<Segment> segments;
  std::string error;
  std::size_t first = 0;

  if (text.starts_with("control:")) {
    // The control a player would press to run that operation: found by its wiring, not by its name.
    // An argument in brackets picks one of the controls of an operation: control:ShaveMenuManager.ExitOn(1).
    const std::string_view wanted = text.substr(8);
    const std::size_t dot = wanted.find('.');
    const std::size_t open = wanted.find('(');
    const bool with_argument = open != std::string_view::npos;
    // For "A.B(1)" dot is 1, open is 3 and the size is 6, so the operation is the one character
    // between them. Requiring open >= dot + 2 keeps the operation from being empty, and open + 2 <
    // size turns down "A.B()", where both sides are 5.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == wanted.size() ||
        (with_argument && (open < dot + 2 || wanted.back() != ')' || open + 2 >= wanted.size())))
      return invalid(
          "a control is named by what it runs: control:Class.Operation or control:Class.Operation(N)");
    const std::string_view cls = wanted.substr(0, dot);
    const std::string_view op =
        wanted.substr(dot + 1, with_argument ? open - dot - 1 : std::string_view::npos);
    for (bool want_active : {true, false}) {
      for_each_object(engine, [&](SceneObject& o) {
        if (o.active_in_hierarchy() != want_active) return true;
        // Without an argument the first control wired to the operation wins, whatever its wiring
        // carries; with one, the wiring's own description must equal the whole text after the
        // prefix.
        for (const engine::UiButton* b : o.get_components<engine::UiButton>())
          for (const engine::Wiring& w : b->on_press)
            if (w.operation && w.operation->name == op && w.target && w.target->description().name == cls &&
                (!with_argument || w.describe() == wanted)) {
              t.object = &o;
              return false;
            }
        return true;
      });
      if (t.object) return {Status::Found, t, {}};
    }
    return not_found("no control runs " + std::string(wanted));
  }
  if (text.starts_with("/")) {
    const std::size_t dot = text.find('.');
    const std::string_view path = text.substr(0, dot);
    t.object = engine.find_path(path);
    if (!t.object) return not_found("no object at " + std::string(path));
    if (dot != std::string_view::npos && !split(text.substr(dot + 1), segments, error)) return invalid(error);
  } else if (text.starts_with("name:") || text.starts_with("tag:")) {
    const bool by_tag = text.starts_with("tag:");
    // The first dot ends the name: "tag:Beard.Client[0]" looks up "Beard" and hands "Client[0]" to
    // split.
    const std::string_view rest = text.substr(by_tag ? 4 : 5);
    const std::size_t dot = rest.find('.');
    const std::string value(rest.substr(0, dot));
    if (value.empty())
      return invalid("empty " + std::string(by_tag ? "tag" : "name") + " in '" + std::string(text) + "'");
    t.object = find_by(engine, by_tag, value);
    if (!t.object)
      return not_found("no object " + std::string(by_tag ? "tagged '" : "named '") + value + "'");
    if (dot != std::string_view::npos && !split(rest.substr(dot + 1), segments, error)) return invalid(error);
  } else {
    if (!split(text, segments, error)) return invalid(error);
    const ClassDescription* d = ClassRegistry::instance().find(segments[0].name);
    if (!d) return invalid("unknown class '" + segments[0].name + "'");
    if (!segments[0].indices.empty()) return invalid("a class has no entries: '" + std::string(text) + "'");
    t.component = engine.find_single(*d);
    if (!t.component) return not_found("no live " + d->name);
    t.object = &t.component->object();
    // Refused only after the lookup, so a class on its own gives NotFound while it has no live
    // instance and Invalid once it has one.
    if (segments.size() == 1) return invalid("name a field of " + d->name + " (" + d->name + ".field)");
    first = 1;
  }

  Result fail;
  for (std::size_t i = first; i < segments.size(); ++i) {
    const Segment& s = segments[i];
    // A reference is followed only when another segment comes after it; one at the end stays a
    // field, which as_object() can follow later. The fresh target has no component, even for a
    // ComponentRef, so this segment must then name a class on the object.
    if (t.type && (t.type->kind() == FieldKind::ObjectRef || t.type->kind() == FieldKind::ComponentRef)) {
      SceneObject* next = t.type->object_of(t.value);
      if (!next) return not_found("the reference before '" + s.name + "' is empty");
      t = ScriptTarget{next, nullptr, nullptr, nullptr};
    }
    // The deepest thing reached decides what the name means: a struct's field after a value, a
    // component's field after a component, a class after a bare object.
    if (t.type) {
      const engine::FieldList* fields = t.type->struct_fields();
      if (!fields) return invalid("'" + s.name + "' follows a value that has no fields");
      if (!take_field(t, *fields, const_cast<void*>(t.value), t.type->describe(), s, fail)) return fail;
    } else if (t.component) {
      const ClassDescription& d = t.component->description();
      engine::Component* c = t.component;
      if (!take_field(t, d.fields, c, d.name, s, fail)) return fail;
    } else {
      const ClassDescription* d = ClassRegistry::instance().find(s.name);
      if (!d) return invalid("unknown class '" + s.name + "'");
      if (!s.indices.empty()) return invalid("a class has no entries: " + s.name);
      engine::Component* found = nullptr;
      // Several components may match; the first live one in the object's list is taken.
      for (const auto& c : t.object->components())
        if (!c->is_destroyed() && d->is_instance(*c)) {
          found = c.get();
          break;
        }
      if (!found) return not_found("object '" + t.object->name() + "' has no " + d->name);
      t.component = found;
    }
  }
  return {Status::Found, t, {}};
}

std::string ScriptReference::nothing_found(std::string_view text, const Result& result) {
  return std::string(text) + " finds nothing: " + result.message;
}

engine::Vec3 ScriptReference::centre_of(engine::SceneObject& object) {
  if (auto* c = object.get_component<engine::Collider>()) {
    // Bounds from 2 to 6 along an axis give 4.
    const auto b = c->world_bounds();
    return (b.min + b.max) * 0.5f;
  }
  return object.transform().position();
}

}  // namespace app
