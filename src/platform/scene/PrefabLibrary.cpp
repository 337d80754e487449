/*
 * Gathers the material and prefab tables of a scene, and of the prefab files reached from it,
 * under one set of names. The scene's tables are read first, then a queue of files; the tables of
 * a parsed file can add further files, and a normalised path is queued only once. When the queue
 * is done, prefabs that name a file are linked to the object read from it. A problem goes to the
 * shared error list and reading carries on with the next entry.
 */
#include "platform/scene/PrefabLibrary.h"

#include "platform/io/RegularFile.h"
#include "platform/json/JsonText.h"
#include "platform/object/FieldTypes.h"

namespace engine {

namespace {

/// Material tables hold colours only: any reference met there is an error of the data.
class TableContext : public LoadContext {
 public:
  TableContext(LoadErrors& errors, const std::string& file) : errors_(errors), file_(file) {}
  void error(const std::string& path, const std::string& message) override {
    errors_.add(file_, path, message);
  }
  void resolve_object(const JsonValue&, const std::string& path, std::function<void(SceneObject&)>) override {
    error(path, "a material cannot refer to objects");
  }
  Material* material(const std::string&, const std::string& path) override {
    error(path, "a material cannot refer to materials");
    return nullptr;
  }

 private:
  LoadErrors& errors_;
  // Held by reference, so the string must outlive the context; add_material keeps the context on
  // its own stack for that reason.
  const std::string& file_;
};

}  // namespace

void PrefabLibrary::read(const JsonValue& top, const std::filesystem::path& file) {
  read_tables(top, file);
  // Files found while reading files join the end of the list.
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    // A copy, because read_prefab_file may push to pending_ and so move its elements while this
    // entry is still in use.
    const PendingFile pending = pending_[i];
    read_prefab_file(pending);
  }
  for (PrefabDef& def : prefabs_) {
    // An inline prefab has its object already. For the others, a file that failed still has a null
    // entry in files_, so the object stays null.
    if (def.source.empty()) continue;
    const auto it = files_.find(def.source);
    if (it != files_.end()) def.object = it->second;
  }
}

PrefabDef* PrefabLibrary::find(std::string_view name) {
  const auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second;
}

void PrefabLibrary::read_tables(const JsonValue& tables, const std::filesystem::path& file) {
  const std::string file_name = file.string();
  if (const JsonValue* m = tables.find("materials")) {
    if (!m->is_object()) {
      errors_.add(file_name, "materials", "expected an object of materials by name");
    } else {
      for (const JsonValue::Member& e : m->members()) {
        const std::string name(e.key);
        add_material(name, e.value, file_name, "materials." + name);
      }
    }
  }
  if (const JsonValue* p = tables.find("prefabs")) {
    if (!p->is_object()) {
      errors_.add(file_name, "prefabs", "expected an object of prefabs by name");
    } else {
      for (const JsonValue::Member& e : p->members()) {
        const std::string name(e.key);
        add_prefab(name, e.value, file, "prefabs." + name);
      }
    }
  }
}

void PrefabLibrary::add_material(const std::string& name, const JsonValue& value, const std::string& file,
                                 const std::string& path) {
  if (!value.is_object()) {
    errors_.add(file, path, "expected a material {\"colour\": ...}");
    return;
  }
  TableContext ctx(errors_, file);
  MaterialDef def{name, Colour{}, file, path};
  for (const JsonValue::Member& m : value.members()) {
    if (m.key == "colour") {
      colour_type().load(m.value, &def.colour, ctx, path + ".colour");
    } else {
      const std::string key(m.key);
      errors_.add(file, path + "." + key, "unknown key '" + key + "'");
    }
  }
  // The index is the slot that push_back fills next; for a known name nothing is inserted and `at`
  // gives the first definition's slot.
  const auto [at, added] = material_index_.try_emplace(name, materials_.size());
  if (added) {
    materials_.push_back(std::move(def));
    return;
  }
  const MaterialDef& first = materials_[at->second];
  // A repeat with the same colour is accepted, so two files may both define a material they share;
  // the first definition is kept either way.
  if (!(first.colour == def.colour))
    errors_.add(file, path,
                "material '" + name + "' is defined twice with different colours (first at " + first.file +
                    ": " + first.path + ")");
}

void PrefabLibrary::add_prefab(const std::string& name, const JsonValue& value,
                               const std::filesystem::path& file, const std::string& path) {
  const std::string file_name = file.string();
  PrefabDef def;
  def.name = name;
  def.table_file = file_name;
  def.table_path = path;
  if (value.is_object()) {
    def.object = &value;
    def.file = file_name;
    def.path = path;
  } else if (value.is_string()) {
    // Relative to the file that holds the table: "../props/box.json" named in "scenes/a/main.json"
    // becomes "scenes/props/box.json". The normalised path is also the key that stops a second
    // read.
    const std::filesystem::path target =
        (file.parent_path() / std::string(value.string())).lexically_normal();
    def.source = target.string();
    def.file = def.source;
  } else {
    errors_.add(file_name, path, "expected the file name of a prefab or its object");
    return;
  }
  if (PrefabDef* first = find(name)) {
    // Two tables naming one file agree; anything else is ambiguous.
    if (def.source.empty() || def.source != first->source)
      errors_.add(file_name, path,
                  "prefab '" + name + "' is defined twice (first at " + first->table_file + ": " +
                      first->table_path + ")");
    return;
  }
  // The null entry made here marks the file as queued, so another prefab naming it does not queue
  // it again, even if reading it fails.
  if (!def.source.empty() && files_.try_emplace(def.source).second)
    pending_.push_back({def.source, file_name, path});
  prefabs_.push_back(std::move(def));
  // The pointer stays valid as prefabs are added, since a deque does not move its elements on
  // push_back.
  by_name_[name] = &prefabs_.back();
}

void PrefabLibrary::read_prefab_file(const PendingFile& pending) {
  const std::string file_name = pending.file.string();
  const std::int64_t read_ns = system_clock_ns();
  FileText read = read_regular_file(pending.file);
  if (!read.ok()) {
    errors_.add(pending.named_in, pending.named_at,
                "cannot read prefab file '" + file_name + "': " + read.error);
    return;
  }
  std::string& text = read.bytes;
  // files_ and PrefabDef::object point into these documents, so they are kept in a deque for the
  // life of the library and not in a local.
  JsonDocument& doc = documents_.emplace_back();
  std::string fault;
  if (!doc.parse(text, fault)) {
    errors_.add(file_name, "", fault);
    return;
  }
  if (!doc.root().is_object()) {
    errors_.add(file_name, "", "expected one object at the top of a prefab file");
    return;
  }
  files_read_.push_back({file_name, std::move(text), read.stamp, read_ns});
  // The file's own tables are not keys of its object.
  files_[file_name] = &doc.without(doc.root(), {"materials", "prefabs"});
  read_tables(doc.root(), pending.file);
}

}  // namespace engine
