/*
 * Turns the JSON of a scene into staged objects and components, in two phases. build_scene creates
 * the object tree, expanding prefab instances and their overrides on the way, but only records
 * where each component field gets its value; check_unused_prefabs then builds the prefabs that
 * nothing used, apart from the scene. finish comes last: it loads the recorded fields and then
 * resolves the object references they contain. The current file and scope are shared state that
 * the steps switch, so that errors and ids belong to the place where the data is written. The JSON
 * and the prefab library must stay alive until finish returns.
 */
#include "platform/scene/SceneBuilder.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

#include "platform/object/FieldTypes.h"

namespace engine {

namespace {

// The empty case keeps a path inside a prefab file from starting with a dot: "" and "rect" give
// "rect", while "objects[2]" and "rect" give "objects[2].rect".
std::string join(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string indexed(const std::string& path, std::size_t i) {
  return path + "[" + std::to_string(i) + "]";
}

std::string unknown_key(std::string_view key) {
  return "unknown key '" + std::string(key) + "'";
}

// The names scene data may use. The error text in apply_rect lists them by hand, so a new anchor
// has to be added there too.
constexpr std::array<std::pair<std::string_view, UiRect::Anchor>, 9> kAnchors{{
    {"top-left", UiRect::Anchor::TopLeft},
    {"top", UiRect::Anchor::Top},
    {"top-right", UiRect::Anchor::TopRight},
    {"left", UiRect::Anchor::Left},
    {"centre", UiRect::Anchor::Centre},
    {"right", UiRect::Anchor::Right},
    {"bottom-left", UiRect::Anchor::BottomLeft},
    {"bottom", UiRect::Anchor::Bottom},
    {"bottom-right", UiRect::Anchor::BottomRight},
}};

// The keys build_instance handles itself, as against those it passes to apply_property.
bool is_instance_key(std::string_view key) {
  return key == "prefab" || key == "id" || key == "overrides" || key == "add_components";
}

/// The keys that apply_property takes: objects, instances and overrides share them.
bool is_property_key(std::string_view key) {
  // Has to match the branches of apply_property: build_instance checks keys here first and later
  // ignores the result of apply_property, so a key missing here is refused on instances though
  // plain objects accept it.
  return key == "name" || key == "tag" || key == "layer" || key == "active" || key == "position" ||
         key == "rotation" || key == "scale" || key == "rect";
}

}  // namespace

SceneBuilder::SceneBuilder(std::string file, LoadErrors& errors, PrefabLibrary& prefabs, StagedScene& scene)
    : file_(std::move(file)),
      errors_(errors),
      prefabs_(prefabs),
      scene_(scene),
      sink_(&scene.objects),
      current_file_(&file_) {
  // The first scope is the scene's own and has no parent. References and pointers to scopes are
  // held while more are appended, so the container must not move its elements.
  scopes_.emplace_back(nullptr);
  // Copies the materials the library holds now, so the library must have finished reading before
  // the builder is constructed.
  for (const MaterialDef& m : prefabs_.materials()) {
    scene_.materials.push_back(std::make_unique<Material>(m.name, m.colour));
    materials_[m.name] = scene_.materials.back().get();
  }
}

// The fault is filed under the current file, so code that moves to data from another file must
// switch current_file_ first. The count goes up even if LoadErrors drops the line, which
// load_value depends on.
void SceneBuilder::error(const std::string& path, const std::string& message) {
  ++error_count_;
  errors_.add(*current_file_, path, message);
}

bool SceneBuilder::load_value(const FieldType& type, const JsonValue& value, void* dst,
                              const std::string& path) {
  // type.load returns no verdict of its own here; success means that no error was reported through
  // this context while it ran.
  const std::size_t before = error_count_;
  type.load(value, dst, *this, path);
  return error_count_ == before;
}

// ---------------------------------------------------------------- objects

void SceneBuilder::build_scene(const JsonValue& objects, const std::string& path) {
  if (!objects.is_array()) {
    error(path, "expected an array of objects");
    return;
  }
  // Only objects built here become roots, and a path starting with '/' is looked up from these. An
  // entry that fails is skipped and the rest are still built.
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (SceneObject* o = build_object(objects[i], indexed(path, i), scopes_.front(), nullptr, 0))
      roots_.push_back(o);
}

SceneObject* SceneBuilder::build_object(const JsonValue& data, const std::string& path, IdScope& scope,
                                        SceneObject* parent, int depth) {
  // Once the object limit is hit nothing more is built, which also leaves a single error for it
  // and not one for each remaining object.
  if (too_many_objects_) return nullptr;
  if (!data.is_object()) {
    error(path, "expected an object");
    return nullptr;
  }
  if (depth > kMaxDepth) {
    error(path, "objects are nested more than " + std::to_string(kMaxDepth) + " levels deep");
    return nullptr;
  }
  // The presence of the key decides, whatever its value: {"prefab": 5} is treated as an instance
  // and is reported there as having a bad name.
  return data.contains("prefab") ? build_instance(data, path, scope, parent, depth)
                                 : build_plain(data, path, scope, parent, depth);
}

SceneObject* SceneBuilder::build_plain(const JsonValue& data, const std::string& path, IdScope& scope,
                                       SceneObject* parent, int depth) {
  // Counts objects of the scene, of prefab instances and of prefabs built apart together.
  // Instances expand through here too, so a small file that multiplies prefabs is stopped as well.
  if (object_count_ >= kMaxObjects) {
    too_many_objects_ = true;
    error(path, "the scene has more than " + std::to_string(kMaxObjects) + " objects");
    return nullptr;
  }
  ++object_count_;
  sink_->push_back(std::make_unique<SceneObject>());
  SceneObject& object = *sink_->back();
  if (parent) object.set_parent(parent, false);

  // Components and children wait until the other keys are done, so the order of keys in the file
  // does not matter: the object has its properties and its id is registered before anything is
  // added to it.
  const JsonValue* components = nullptr;
  const JsonValue* children = nullptr;
  std::string id;
  bool has_id = false;
  for (const JsonValue::Member& m : data.members()) {
    const std::string_view key = m.key;
    const std::string key_path = join(path, key);
    if (key == "id") {
      has_id = read_id(m.value, key_path, id);
    } else if (key == "components") {
      components = &m.value;
    } else if (key == "children") {
      children = &m.value;
    } else if (!apply_property(object, key, m.value, key_path)) {
      error(key_path, unknown_key(key));
    }
  }
  if (has_id) {
    // An object with an id but no "name" key is named after its id, so override paths, which go by
    // name, can reach it.
    if (!data.contains("name")) object.set_name(id);
    name_object(id, object, nullptr, join(path, "id"), scope);
  }
  if (components) add_components(object, *components, join(path, "components"), scope);
  if (children) build_children(object, *children, join(path, "children"), scope, depth);
  return &object;
}

SceneObject* SceneBuilder::build_instance(const JsonValue& data, const std::string& path, IdScope& scope,
                                          SceneObject* parent, int depth) {
  const JsonValue& prefab = *data.find("prefab");
  const std::string prefab_path = join(path, "prefab");
  if (!prefab.is_string()) {
    error(prefab_path, "expected the name of a prefab");
    return nullptr;
  }
  const std::string name(prefab.string());
  PrefabDef* def = prefabs_.find(name);
  if (!def) {
    error(prefab_path, "unknown prefab '" + name + "'");
    return nullptr;
  }
  // instantiating_ holds the prefabs being expanded, outermost first. With A, B, C on it and B
  // named again, i is 1 and the message reads "B -> C -> B". Without this check the expansion
  // would go on until the depth limit.
  for (std::size_t i = 0; i < instantiating_.size(); ++i) {
    if (instantiating_[i] != name) continue;
    std::string cycle;
    for (std::size_t j = i; j < instantiating_.size(); ++j) cycle += instantiating_[j] + " -> ";
    error(prefab_path, "prefab cycle: " + cycle + name);
    return nullptr;
  }
  // Set before building, so a prefab that is named but fails to build is not built a second time
  // by check_unused_prefabs.
  def->used = true;
  if (!def->object) return nullptr;  // its file could not be read, which is reported already

  std::string id;
  bool has_id = false;
  // This pass only reads the id and reports keys that do not belong. The values are applied after
  // the root exists, and these errors still name the instance's file.
  for (const JsonValue::Member& m : data.members()) {
    const std::string_view key = m.key;
    if (key == "id") {
      has_id = read_id(m.value, join(path, key), id);
    } else if (key == "components" || key == "children") {
      error(join(path, key), unknown_key(key) + " for a prefab instance (use add_components or overrides)");
    } else if (!is_instance_key(key) && !is_property_key(key)) {
      error(join(path, key), unknown_key(key));
    }
  }

  // Each instance gets its own scope, so ids inside a prefab can repeat from one instance to the
  // next without clashing.
  scopes_.emplace_back(&scope);
  IdScope& inner = scopes_.back();
  instantiating_.push_back(name);
  // The prefab's content is written where the prefab is defined: its faults name that file and the path
  // there, once however many instances there are.
  const std::string* instance_file = current_file_;
  current_file_ = &def->file;
  // The prefab's root takes the instance's place under the same parent, yet counts one level
  // deeper, so prefabs wrapped in prefabs also use up the depth limit.
  SceneObject* root = build_object(*def->object, def->path, inner, parent, depth + 1);
  current_file_ = instance_file;
  instantiating_.pop_back();
  if (!root) return nullptr;

  // Applied after the prefab's content, so the instance's values win over those of the prefab.
  for (const JsonValue::Member& m : data.members())
    if (is_property_key(m.key)) apply_property(*root, m.key, m.value, join(path, m.key));
  if (has_id) {
    // The id serves as a name only if neither the instance nor the prefab's top object has a
    // "name" key.
    if (!data.contains("name") && !def->object->contains("name")) root->set_name(id);
    // The id is registered in the surrounding scope, together with the inner scope of the instance
    // it stands for.
    name_object(id, *root, &inner, join(path, "id"), scope);
  }
  // Overrides and added components use the inner scope, so an id they refer to is looked up from
  // inside the instance. Overrides go first and therefore cannot match a component that
  // add_components adds here.
  if (const JsonValue* o = data.find("overrides"))
    apply_overrides(*root, *o, join(path, "overrides"), inner, depth);
  if (const JsonValue* a = data.find("add_components"))
    add_components(*root, *a, join(path, "add_components"), inner);
  return root;
}

void SceneBuilder::build_children(SceneObject& parent, const JsonValue& list, const std::string& path,
                                  IdScope& scope, int depth) {
  if (!list.is_array()) {
    error(path, "expected an array of objects");
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i)
    build_object(list[i], indexed(path, i), scope, &parent, depth + 1);
}

// On false `id` may already hold the refused text, so callers use it only when this returns true.
bool SceneBuilder::read_id(const JsonValue& value, const std::string& path, std::string& id) {
  if (!value.is_string() || value.string().empty()) {
    error(path, "expected an id (a non-empty string)");
    return false;
  }
  id = std::string(value.string());
  // '/' marks a path: finish treats a reference that begins with it as a path from the scene's
  // roots.
  if (id.find('/') != std::string::npos) {
    error(path, "an id cannot contain '/'");
    return false;
  }
  return true;
}

void SceneBuilder::name_object(const std::string& id, SceneObject& object, const IdScope* instance,
                               const std::string& path, IdScope& scope) {
  // Filled in by scope.add when the id is taken. The first place is given with its file only if
  // that differs from the current one. The object itself stays in the scene either way.
  std::string first_file, first_path;
  if (!scope.add(id, object, instance, *current_file_, path, first_file, first_path))
    error(path, "duplicate id '" + id + "' (first at " +
                    (first_file == *current_file_ ? first_path : first_file + ": " + first_path) + ")");
}

// The result tells whether the key is known, not whether the value was good. A bad value is
// reported here and still returns true, otherwise the caller would report the key as unknown as
// well.
bool SceneBuilder::apply_property(SceneObject& object, std::string_view key, const JsonValue& value,
                                  const std::string& path) {
  if (key == "name" || key == "tag") {
    std::string s;
    if (!load_value(string_type(), value, &s, path)) return true;
    if (key == "name") {
      object.set_name(std::move(s));
    } else {
      object.set_tag(std::move(s));
    }
  } else if (key == "layer") {
    // Scene data writes layers as plain numbers, which parse as unsigned; a negative one is refused too.
    const bool in_range = value.is_number_unsigned() && value.get_uint64() <= 31;
    if (in_range) {
      object.set_layer(static_cast<int>(value.get_uint64()));
    } else {
      error(path, "expected a layer, an integer from 0 to 31");
    }
  } else if (key == "active") {
    bool active = true;
    if (load_value(bool_type(), value, &active, path)) object.set_active(active);
  } else if (key == "position" || key == "rotation" || key == "scale") {
    // Loaded into a local first, so a faulty vector leaves the transform as it was.
    Vec3 v{0, 0, 0};
    if (!load_value(vec3_type(), value, &v, path)) return true;
    Transform& t = object.transform();
    if (key == "position")
      t.set_local_position(v);
    else if (key == "rotation")
      t.set_local_euler_angles(v);
    else
      t.set_local_scale(v);
  } else if (key == "rect") {
    apply_rect(object, value, path);
  } else {
    return false;
  }
  return true;
}

// Builds a new rect from defaults and replaces the object's whole rect, also when called for an
// instance or an override. An override of {"size": [10, 20]} therefore resets the anchor and
// offset that the prefab gave; it does not merge with them.
void SceneBuilder::apply_rect(SceneObject& object, const JsonValue& value, const std::string& path) {
  if (!value.is_object()) {
    error(path, "expected a rect {\"anchor\", \"offset\", \"size\"}");
    return;
  }
  // One placement's keys; `upright` is where an upright placement's object is left, or null inside one.
  const auto read = [this](const JsonValue& from, const std::string& from_path, UiRect::Placement& into,
                           const JsonValue** upright) {
    for (const JsonValue::Member& m : from.members()) {
      const std::string_view key = m.key;
      const std::string key_path = join(from_path, key);
      if (key == "anchor") {
        bool found = false;
        if (m.value.is_string())
          for (const auto& [name, anchor] : kAnchors)
            if (name == m.value.string()) {
              into.anchor = anchor;
              found = true;
            }
        // The default or inherited anchor stays in place after this error, and the remaining keys
        // are still read.
        if (!found)
          error(key_path,
                "expected an anchor (top-left, top, top-right, left, centre, right, bottom-left, bottom, "
                "bottom-right)");
      } else if (key == "offset") {
        load_value(vec2_type(), m.value, &into.offset, key_path);
      } else if (key == "size") {
        load_value(vec2_type(), m.value, &into.size, key_path);
      } else if (key == "upright" && upright) {
        *upright = &m.value;
      } else {
        error(key_path, unknown_key(key));
      }
    }
  };
  UiRect::Placement wide;
  // Only remembered during the first read, because the upright placement starts as a copy of the
  // wide one, which must be complete whatever the order of keys.
  const JsonValue* upright = nullptr;
  read(value, path, wide, &upright);
  UiRect rect(wide.anchor, wide.offset, wide.size);
  if (upright) {
    const std::string upright_path = join(path, "upright");
    if (upright->is_object()) {
      // With a wide anchor of "top" and size 200 by 50, an upright {"size": [100, 25]} keeps "top"
      // and the wide offset and changes the size alone.
      rect.upright = wide;  // what it does not name stays as on a wide screen
      // The null makes an "upright" inside this placement an unknown key, so placements cannot
      // nest.
      read(*upright, upright_path, *rect.upright, nullptr);
    } else {
      error(upright_path, "expected a placement {\"anchor\", \"offset\", \"size\"}");
    }
  }
  object.set_rect(rect);
}

// ---------------------------------------------------------------- components

void SceneBuilder::add_components(SceneObject& object, const JsonValue& list, const std::string& path,
                                  const IdScope& scope) {
  if (!list.is_array()) {
    error(path, "expected an array of components");
    return;
  }
  // A faulty entry is reported and skipped; the components after it are still added.
  for (std::size_t i = 0; i < list.size(); ++i) {
    const JsonValue& data = list[i];
    const std::string item_path = indexed(path, i);
    if (!data.is_object()) {
      error(item_path, "expected a component {\"class\": ...}");
      continue;
    }
    const JsonValue* cls = data.find("class");
    if (!cls || !cls->is_string()) {
      error(join(item_path, "class"), "a component needs a \"class\" name");
      continue;
    }
    const std::string class_name(cls->string());
    const ClassDescription* d = ClassRegistry::instance().find(class_name);
    if (!d) {
      error(join(item_path, "class"), "unknown class '" + class_name + "'");
      continue;
    }
    if (!d->create) {
      error(join(item_path, "class"), "class '" + class_name + "' is abstract and cannot be added");
      continue;
    }
    Component& c = object.add_component(*d);
    components_.push_back(StagedComponent{&c, {}});
    // Lets override_components find the record of a component again. It keeps the element's
    // address, so components_ must not move its elements as it grows.
    staged_of_[&c] = &components_.back();
    // Here "class" sits among the fields and has to be skipped; in an override the class is the
    // key outside them.
    set_fields(components_.back(), data, item_path, scope, true);
  }
}

void SceneBuilder::set_fields(StagedComponent& staged, const JsonValue& fields, const std::string& path,
                              const IdScope& scope, bool skip_class) {
  // Fields are recorded and not loaded, so a later override can replace an earlier source. Only
  // the last source of a field is loaded by finish, and a value that was replaced is never
  // examined.
  const ClassDescription& d = staged.component->description();
  for (const JsonValue::Member& m : fields.members()) {
    const std::string_view key = m.key;
    if (skip_class && key == "class") continue;
    const std::string field_path = join(path, key);
    const FieldInfo* f = d.field(key);
    // A field that the class itself declares as "enabled" takes precedence over the common switch.
    // The switch is set at once, not in finish.
    if (!f && key == "enabled") {
      // Every component's own switch: a component may start switched off (a tool's working sound).
      if (m.value.is_boolean())
        staged.component->set_enabled(m.value.get_bool());
      else
        error(field_path, "expected true or false");
    } else if (!f) {
      error(field_path, d.name + " has no field '" + std::string(key) + "'");
    } else if (!f->scene_data) {
      error(field_path, d.name + "." + std::string(key) + " is run-time state, not scene data");
    } else {
      // Keeps the scope and file in force now, because both will have changed by the time finish
      // loads the value. The JSON value, scope and file name are held by pointer and must live
      // until then.
      FieldSource source{f, &m.value, field_path, &scope, current_file_};
      bool replaced = false;
      // Keeps at most one source for a field. A replaced one stays in its old position, so fields
      // load in the order in which they were first named.
      for (FieldSource& s : staged.fields)
        if (s.field == f) {
          s = source;
          replaced = true;
        }
      if (!replaced) staged.fields.push_back(std::move(source));
    }
  }
}

// ---------------------------------------------------------------- overrides

SceneObject* SceneBuilder::find_below(SceneObject& root, const std::string& child_path,
                                      const std::string& path) {
  // An empty path means the root itself, since the loop is then never entered.
  SceneObject* current = &root;
  std::size_t start = 0;
  // For "arm/hand" the first part ends at 3 and start becomes 4; the second ends at 8, the length,
  // and start becomes 9, which ends the loop. For "arm/" start equals the length, so one more
  // round runs and reports the empty name.
  while (!child_path.empty() && start <= child_path.size()) {
    const std::size_t slash = std::min(child_path.find('/', start), child_path.size());
    const std::string part = child_path.substr(start, slash - start);
    SceneObject* next = part.empty() ? nullptr : current->find_child(part);
    if (!next) {
      error(path, part.empty() ? "bad override path '" + child_path + "': an empty name"
                               : "bad override path '" + child_path + "': '" + current->name() +
                                     "' has no child '" + part + "'");
      return nullptr;
    }
    current = next;
    start = slash + 1;
  }
  return current;
}

void SceneBuilder::apply_overrides(SceneObject& root, const JsonValue& overrides, const std::string& path,
                                   IdScope& scope, int depth) {
  if (!overrides.is_object()) {
    error(path, "expected an object of overrides by child path");
    return;
  }
  // Every target is found before any override renames something.
  std::vector<std::tuple<SceneObject*, const JsonValue*, std::string>> targets;
  for (const JsonValue::Member& m : overrides.members()) {
    const std::string key(m.key);
    const std::string key_path = path + "[\"" + key + "\"]";
    if (SceneObject* target = find_below(root, key, key_path))
      targets.emplace_back(target, &m.value, key_path);
  }
  // Since the targets are fixed by now, a child that one override adds cannot be the target of
  // another in the same block.
  for (const auto& [target, partial, key_path] : targets)
    apply_partial(*target, *partial, key_path, scope, depth);
}

void SceneBuilder::apply_partial(SceneObject& target, const JsonValue& partial, const std::string& path,
                                 IdScope& scope, int depth) {
  if (!partial.is_object()) {
    error(path, "expected an object of changes");
    return;
  }
  // Changes are applied in the order of the file. Children listed here are added to those the
  // target has and replace none of them.
  for (const JsonValue::Member& m : partial.members()) {
    const std::string_view key = m.key;
    const std::string key_path = join(path, key);
    if (key == "components") {
      override_components(target, m.value, key_path, scope);
    } else if (key == "children") {
      // `depth` is that of the instance, whose root was built one level deeper; build_children
      // then adds the level of the child.
      build_children(target, m.value, key_path, scope, depth + 1);
    } else if (!apply_property(target, key, m.value, key_path)) {
      error(key_path, unknown_key(key));
    }
  }
}

void SceneBuilder::override_components(SceneObject& target, const JsonValue& classes, const std::string& path,
                                       const IdScope& scope) {
  if (!classes.is_object()) {
    error(path, "expected an object of field changes by class name");
    return;
  }
  for (const JsonValue::Member& m : classes.members()) {
    const std::string class_name(m.key);
    const std::string class_path = join(path, class_name);
    const ClassDescription* d = ClassRegistry::instance().find(class_name);
    if (!d) {
      error(class_path, "unknown class '" + class_name + "'");
      continue;
    }
    if (!m.value.is_object()) {
      error(class_path, "expected an object of fields");
      continue;
    }
    // The first component that matches the class is taken, in the order the object holds them; a
    // second one of the same class cannot be reached by this key.
    Component* found = nullptr;
    for (const auto& c : target.components())
      if (d->is_instance(*c)) {
        found = c.get();
        break;
      }
    if (!found) {
      error(class_path, "object '" + target.name() + "' has no " + class_name + " to override");
      continue;
    }
    // Goes to the record made when the component was added, so these sources replace the prefab's
    // for the same fields. A "class" key is treated as a field name here.
    set_fields(*staged_of_.at(found), m.value, class_path, scope, false);
  }
}

// ---------------------------------------------------------------- prefabs apart

void SceneBuilder::check_unused_prefabs() {
  // Builds what no instance used so that its faults are found too. The objects go to apart_ and
  // not into the scene, but their components are staged with the others, so finish checks their
  // fields as well. It has to run after build_scene, which sets the used flags, and before finish.
  sink_ = &apart_;
  for (PrefabDef& def : prefabs_.prefabs()) {
    if (def.used || !def.object) continue;
    // Prefabs nested in this one are marked by build_instance, so those further down the list are
    // not built again for their own sake.
    def.used = true;
    current_file_ = &def.file;
    scopes_.emplace_back(&scopes_.front());
    // build_object is called directly here, without build_instance to put the name on the stack;
    // without this entry a prefab that contains itself would be expanded once more before the
    // cycle showed.
    instantiating_ = {def.name};
    build_object(*def.object, def.path, scopes_.back(), nullptr, 0);
    instantiating_.clear();
  }
  current_file_ = &file_;
  sink_ = &scene_.objects;
}

// ---------------------------------------------------------------- fields and references

void SceneBuilder::finish() {
  // The first pass loads fields while all objects and ids exist. Object references met on the way
  // are only queued by resolve_object.
  for (StagedComponent& staged : components_) {
    // The field accessors get an untyped address, so the pointer is made a Component pointer
    // before its type is dropped.
    void* root = static_cast<Component*>(staged.component);
    for (const FieldSource& f : staged.fields) {
      // Restores the place where the value was written, for error messages and for the references
      // queued during the load.
      current_file_ = f.file;
      current_scope_ = f.scope;
      f.field->type->load(*f.value, f.field->access(root), *this, f.path);
    }
  }
  for (PendingReference& r : pending_) {
    current_file_ = r.file;
    // "/door/handle" is looked up from the scene's roots, "door" in the scope where the reference
    // was written. front() relies on resolve_object having refused empty references.
    SceneObject* found = r.reference.front() == '/' ? find_path(r.reference) : r.scope->find(r.reference);
    if (found) {
      r.assign(*found);
    } else {
      error(r.path, "no object '" + r.reference + "'");
    }
  }
  current_file_ = &file_;
  current_scope_ = nullptr;
}

void SceneBuilder::resolve_object(const JsonValue& reference, const std::string& path,
                                  std::function<void(SceneObject&)> assign) {
  // The scope is null until finish begins loading, so a reference is refused where no scope says
  // which ids it can mean.
  if (!reference.is_string() || !current_scope_) {
    error(path, "expected an object reference (an id or a path)");
    return;
  }
  if (reference.string().empty()) {
    error(path, "an empty reference (write null for no object)");
    return;
  }
  // The assignment runs in the second pass of finish, so whatever it writes to must stay where it
  // is until then.
  pending_.push_back(
      {std::string(reference.string()), path, current_scope_, current_file_, std::move(assign)});
}

// Returns null after reporting an unknown name, so the caller has to cope with null.
Material* SceneBuilder::material(const std::string& name, const std::string& path) {
  const auto it = materials_.find(name);
  if (it != materials_.end()) return it->second;
  error(path, "unknown material '" + name + "'");
  return nullptr;
}

SceneObject* SceneBuilder::find_path(std::string_view path) const {
  // Searches the roots of build_scene only; prefabs built apart are not found by path.
  return find_by_path(roots_, path);
}

}  // namespace engine
