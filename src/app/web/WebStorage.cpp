#include "app/web/WebStorage.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <utility>

namespace app::web {

namespace {

std::function<void(const std::string&)>& on_loaded() {
  static std::function<void(const std::string&)> callback;
  return callback;
}

}  // namespace

// What changed is read off the files' modification times and sizes: every write the engine makes
// touches one of them, and a walk of a handful of files costs next to nothing once a frame.
// clang-format off
EM_JS(void, barber_storage_open, (const char* directory), {
  var root = UTF8ToString(directory);
  var storage = {root : root, written : null, busy : false, again : false, failed : null};
  storage.signature = function() {
    var parts = [];
    var walk = function(path) {
      FS.readdir(path).forEach(function(name) {
        if (name === "." || name === "..") return;
        var child = path + "/" + name;
        var stat = FS.stat(child);
        if (FS.isDir(stat.mode)) {
          parts.push(child + "/");
          walk(child);
        } else {
          parts.push(child + ":" + stat.size + ":" + stat.mtime.getTime());
        }
      });
    };
    walk(root);
    return parts.join("|");
  };
  storage.write = function() {
    var now = storage.signature();
    if (now === storage.written) return;
    if (storage.busy) {
      storage.again = true;
      return;
    }
    storage.busy = true;
    FS.syncfs(
        false, function(error) {
          storage.busy = false;
          if (error) {
            // Reported once until a write succeeds again; the next change tries again.
            if (!storage.failed) console.warn("storage: IndexedDB refused the data directory: " + error);
            storage.failed = error;
          } else {
            if (storage.failed) console.info("storage: IndexedDB takes the data directory again");
            storage.failed = null;
            storage.written = now;
          }
          if (storage.again) {
            storage.again = false;
            storage.write();
          }
        });
  };
  var loaded = function(message) {
    var size = lengthBytesUTF8(message) + 1;
    var text = _malloc(size);
    stringToUTF8(message, text, size);
    _barber_storage_loaded(text);
    _free(text);
  };
  Module.barberStorage = storage;
  try {
    FS.mkdirTree(root);
    FS.mount(IDBFS, {}, root);
  } catch (e) {
    loaded("cannot mount IndexedDB at " + root + ": " + e);
    return;
  }
  FS.syncfs(
      true, function(error) {
        storage.written = storage.signature();
        loaded(error ? "cannot read IndexedDB: " + error : "");
      });
});
// clang-format on

// clang-format off
EM_JS(void, barber_storage_persist, (), {
  if (Module.barberStorage) Module.barberStorage.write();
});
// clang-format on

// clang-format off
EM_JS(int, barber_storage_settled, (), {
  var storage = Module.barberStorage;
  return storage && !storage.busy && !storage.again && storage.signature() === storage.written ? 1 : 0;
});
// clang-format on

void WebStorage::open(const std::string& directory, std::function<void(const std::string& error)> loaded) {
  on_loaded() = std::move(loaded);
  barber_storage_open(directory.c_str());
}

void WebStorage::persist() {
  barber_storage_persist();
}

bool WebStorage::settled() {
  return barber_storage_settled() != 0;
}

}  // namespace app::web

extern "C" {

/// The page has read IndexedDB into the data directory (`error` empty), or could not.
EMSCRIPTEN_KEEPALIVE void barber_storage_loaded(const char* error) {
  const std::function<void(const std::string&)> loaded = std::exchange(app::web::on_loaded(), {});
  if (loaded) loaded(error ? error : "");
}
}
