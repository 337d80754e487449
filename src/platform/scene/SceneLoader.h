#pragma once
// Reads scene files (JSON) into staged scenes. The whole file is checked before
// anything is returned: a bad file gives no scene and every error found, each
// naming the file and the path inside it, e.g.
//   scenes/ShaveGamePlay.json: objects[12].components[0].tool[3]: no object 'razorHand'
// Nothing in a file, however malformed, makes the loader crash or throw.
//
// The format of a scene file:
//   {
//     "materials": { "Skin": { "colour": [1, 0.8, 0.6, 1] } },
//     "prefabs": { "Customer": "prefabs/Customer.json", "Tiny": OBJECT },
//     "objects": [ OBJECT, ... ]
//   }
// All three keys are optional; no other key is allowed at the top. The scene's
// name is the file name without its extension.
//
// OBJECT keys (any other key is an error):
//   id          string, unique within its scope (see ids below); no '/' in it
//   name        string; defaults to the id, else "Object"
//   tag         string; default "Untagged"
//   layer       integer 0..31; default 0
//   active      true or false; default true
//   position    [x, y, z], local
//   rotation    [x, y, z], local Euler angles in degrees
//   scale       [x, y, z], local
//   rect        UI rectangle {"anchor": A, "offset": [x, y], "size": [w, h]}, where A is one of
//               top-left, top, top-right, left, centre, right, bottom-left, bottom, bottom-right;
//               missing keys take UiRect's defaults; "upright": {anchor, offset, size} places it
//               on a narrow upright canvas instead (UiSystem::upright()), its missing keys the rect's
//   components  [ {"class": "ClassName", field: value, ...}, ... ]: a registered, non-abstract
//               class, each other key a field of its description (never run-time state), or
//               "enabled": false for a component that starts switched off
//   children    [ OBJECT, ... ]
//
// A prefab instance is an OBJECT with "prefab": "Name". Its keys are prefab, id, name,
// tag, layer, active, position, rotation, scale, rect, overrides and add_components.
// The prefab's object is built in its place; the instance's own values replace those
// of the prefab's root. An instance without a name takes the name the prefab's root
// gives itself, else the instance's id, else the root's default name. Then
//   "overrides": { "Path/To/Child": PARTIAL, "": PARTIAL },   (child names below the root)
// where PARTIAL may hold name, tag, layer, active, position, rotation, scale, rect,
//   "components": { "ClassName": { field: value } }   (merged into the first component
//                                                      of that class on that object)
//   "children": [ OBJECT, ... ]                        (appended)
// and "add_components": [ ... ] adds components to the instance's root.
// A prefab is an inline OBJECT or the path of a file, relative to the file that
// names it, holding one OBJECT; that OBJECT may also carry "materials" and "prefabs"
// tables of its own, which merge into the scene's (one name, one definition). Prefabs
// may use prefabs; a cycle is an error. A prefab that nothing instantiates is still
// built once, apart from the scene, so that its errors show.
//
// Ids and references. Each prefab instance opens a scope: ids inside the prefab,
// including the id of its root, belong to that scope, and so do values written at the
// instance (overrides, add_components, added children). The instance's own id names it
// in the enclosing scope. A reference (object and component reference fields, the
// "object" of a wiring) is
//   "hair"          an id, looked up in the innermost scope first, then outward to the scene;
//   "client0/hair"  the id "hair" inside the instance whose id is "client0";
//   "/Canvas/Pick"  a path of names from the scene's root objects;
//   null            no object.
// References resolve once every object exists. Material fields name an entry of
// "materials"; the staged scene owns one Material per entry.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/StagedScene.h"

namespace engine {

struct SceneLoadResult {
  std::unique_ptr<StagedScene> scene;  // null when there are errors
  std::vector<std::string> errors;     // "file: path: message"
  bool ok() const { return scene != nullptr; }
};

class SceneLoader {
 public:
  /// Reads and builds a scene file; prefab files it names are read relative to it. A file loaded before
  /// and unchanged since (prefab files included) is copied from its first build (see SceneCache.h).
  static SceneLoadResult load_file(const std::filesystem::path& file);
  /// The same from text, read and checked every time; `file` names it in messages and is the base for
  /// prefab paths. `prefab_files`, when given, receives every prefab file read, with its text.
  static SceneLoadResult load_text(const std::string& text, const std::filesystem::path& file,
                                   std::vector<PrefabLibrary::FileRead>* prefab_files = nullptr);
};

}  // namespace engine
