#pragma once
// The prefabs and materials that one scene load can use: the scene's own
// tables and those of every prefab file reached from them, merged under one
// name each. Prefab files are read and parsed once, however often they are named.
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/io/RegularFile.h"
#include "platform/json/JsonDocument.h"
#include "platform/scene/LoadErrors.h"

namespace engine {

/// A prefab by name: its object and where it is defined.
struct PrefabDef {
  std::string name;
  /// The prefab's object; null when its file could not be read (that error is reported already).
  const JsonValue* object = nullptr;
  /// Where the object is written: the prefab file with an empty path, or a table entry.
  std::string file;
  std::string path;
  /// Where the name is defined, for messages about the definition itself.
  std::string table_file;
  std::string table_path;
  /// The prefab file, normalised; empty for an inline prefab.
  std::string source;
  /// Built at least once during this load.
  bool used = false;
};

/// A material as a table defines it, with where that is.
struct MaterialDef {
  std::string name;
  Colour colour;
  std::string file;
  std::string path;
};

class PrefabLibrary {
 public:
  /// Problems with tables and prefab files go to `errors`.
  explicit PrefabLibrary(LoadErrors& errors) : errors_(errors) {}

  /// Reads the "materials" and "prefabs" of a scene's top object (either may be absent),
  /// then every prefab file they reach; `file` is the scene file.
  void read(const JsonValue& top, const std::filesystem::path& file);

  /// The prefab of that name, or nullptr.
  PrefabDef* find(std::string_view name);
  /// Every prefab, in the order of definition.
  std::deque<PrefabDef>& prefabs() { return prefabs_; }
  /// Every material, in the order of definition.
  const std::vector<MaterialDef>& materials() const { return materials_; }

  /// A file read for the load, with its text and stamp as read, and when that was (nanoseconds of the system
  /// clock, taken just before the read).
  struct FileRead {
    std::string path;
    std::string text;
    FileStamp stamp;
    std::int64_t read_ns = 0;
  };
  /// Every prefab file read, in the order read (a file that could not be read is not among them).
  std::vector<FileRead>& files_read() { return files_read_; }

 private:
  struct PendingFile {
    std::filesystem::path file;
    std::string named_in;
    std::string named_at;
  };
  void read_tables(const JsonValue& tables, const std::filesystem::path& file);
  void add_material(const std::string& name, const JsonValue& value, const std::string& file,
                    const std::string& path);
  void add_prefab(const std::string& name, const JsonValue& value, const std::filesystem::path& file,
                  const std::string& path);
  void read_prefab_file(const PendingFile& pending);

  LoadErrors& errors_;
  std::deque<PrefabDef> prefabs_;
  std::map<std::string, PrefabDef*, std::less<>> by_name_;
  std::vector<MaterialDef> materials_;
  std::map<std::string, std::size_t, std::less<>> material_index_;
  /// Parsed prefab files by normalised path: the object each file holds, without its own tables; null for a
  /// file that could not be read.
  std::map<std::string, const JsonValue*> files_;
  std::deque<JsonDocument> documents_;
  std::vector<FileRead> files_read_;
  std::vector<PendingFile> pending_;
};

}  // namespace engine
