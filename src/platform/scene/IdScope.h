#pragma once
// The ids of one scope of a scene file: the scene itself, or one prefab
// instance. A reference looks in the innermost scope first, then outward;
// "client0/hair" steps into the instance with id "client0".
#include <map>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;

class IdScope {
 public:
  /// `outer` is the scope that encloses this one, or nullptr for the scene's own.
  explicit IdScope(const IdScope* outer) : outer_(outer) {}

  /// Names `object` with `id` here, written at `path` in `file`; `instance` is its own scope when it is a
  /// prefab instance. False when the id is taken already, with the place of its first use in `first_file`
  /// and `first_path`.
  bool add(const std::string& id, SceneObject& object, const IdScope* instance, const std::string& file,
           const std::string& path, std::string& first_file, std::string& first_path);

  /// The object a reference names from this scope ("id" or "instance/id/..."), or nullptr.
  SceneObject* find(std::string_view reference) const;

 private:
  struct Entry {
    SceneObject* object;
    const IdScope* instance;
    std::string file;
    std::string path;
  };
  /// The object named here and no further out; steps into instances for "a/b".
  SceneObject* find_here(std::string_view reference) const;
  const Entry* entry(std::string_view id) const;

  const IdScope* outer_;
  std::map<std::string, Entry, std::less<>> ids_;
};

}  // namespace engine
