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

std::function<void()>& on_released() {
  static std::function<void()> callback;
  return callback;
}

}  // namespace

// What changed is read off the files' modification times and sizes: every write the engine makes
// touches one of them, and a walk of a handful of files costs next to nothing once a frame.
//
// Emscripten's own write to IndexedDB never answers when the browser aborts its transaction (a full
// quota aborts at commit, with no failed request), which left the page waiting for ever; so the write
// to IndexedDB is done here, in one transaction that is applied whole or not at all, with the same
// records the file system reads back.
//
// Another tab asks the owner to let go over a broadcast channel; the lock itself is what makes one
// writer, so a tab that misses the message only waits.
// clang-format off
EM_JS(void, barber_storage_open, (const char* directory, const char* lock_name), {
  var root = UTF8ToString(directory);
  var lockName = UTF8ToString(lock_name);
  var storage = {root : root, written : null, busy : false, again : false, failed : null, owner : false,
                 delay : 0, retry : null, releasing : false, letGo : null, unread : false,
                 ready : false};
  var page = window.barberPage || {say : function() {}, notice : function() {}};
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
  var readBack = IDBFS.reconcile;
  IDBFS.reconcile = function(src, dst, callback) {
    if (dst.type !== "remote") return readBack(src, dst, callback);
    var put = Object.keys(src.entries).filter(function(path) {
      var there = dst.entries[path];
      return !there || there.timestamp.getTime() !== src.entries[path].timestamp.getTime();
    });
    var gone = Object.keys(dst.entries).filter(function(path) { return !src.entries[path]; });
    if (!put.length && !gone.length) return callback(null);
    var answered = false;
    var answer = function(error) {
      if (answered) return;
      answered = true;
      callback(error);
    };
    var transaction;
    try {
      transaction = dst.db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
    } catch (e) {
      return answer(e);
    }
    transaction.oncomplete = function() { answer(null); };
    transaction.onabort = function() { answer(transaction.error || new Error("the write was abandoned")); };
    var files = transaction.objectStore(IDBFS.DB_STORE_NAME);
    try {
      // A request that fails is not handled, so it aborts the whole transaction.
      put.sort().forEach(function(path) {
        IDBFS.loadLocalEntry(path, function(error, entry) {
          if (error) throw error;
          files.put(entry, path);
        });
      });
      gone.sort().reverse().forEach(function(path) { files.delete(path); });
    } catch (e) {
      transaction.abort();
    }
  };
  storage.write = function() {
    if (!storage.owner) return;
    if (storage.unread) return storage.finish();
    if (storage.retry) return;
    var now = storage.signature();
    if (now === storage.written) return storage.finish();
    if (storage.busy) {
      storage.again = true;
      return;
    }
    storage.busy = true;
    FS.syncfs(false, function(error) {
      storage.busy = false;
      if (error) {
        // Said once until a write succeeds again; what IndexedDB held stays as it was.
        if (!storage.failed) {
          console.warn("storage: IndexedDB refused the data directory (" + error + "); trying again");
          page.notice("Progress could not be saved");
        }
        storage.failed = error;
        storage.delay = Math.min(storage.delay ? storage.delay * 2 : 1000, 30000);
        storage.retry = setTimeout(function() {
          storage.retry = null;
          storage.write();
        }, storage.delay);
        storage.again = false;
      } else {
        if (storage.failed) {
          console.debug("storage: IndexedDB takes the data directory again");
          page.notice("");
        }
        storage.failed = null;
        storage.delay = 0;
        storage.written = now;
      }
      if (storage.again) {
        storage.again = false;
        storage.write();
      } else {
        storage.finish();
      }
    });
  };
  // Once asked to let go, the lock goes as soon as the last write has landed or been refused.
  storage.finish = function() {
    if (!storage.releasing || storage.busy || !storage.letGo) return;
    storage.owner = false;
    if (storage.retry) clearTimeout(storage.retry);
    storage.retry = null;
    page.notice("");
    page.say("The game is open in another tab", "Play here", playHere);
    var letGo = storage.letGo;
    storage.letGo = null;
    letGo();
  };
  storage.release = function() {
    if (!storage.owner || storage.releasing) return;
    storage.releasing = true;
    // Asked before the save was even read: nothing of this tab's is there to write.
    if (!storage.ready) return storage.finish();
    _barber_storage_released();
    if (storage.retry) {
      clearTimeout(storage.retry);
      storage.retry = null;
    }
    if (storage.written === storage.signature()) return storage.finish();
    storage.write();
  };
  var loaded = function(message) {
    var size = lengthBytesUTF8(message) + 1;
    var text = _malloc(size);
    stringToUTF8(message, text, size);
    _barber_storage_loaded(text);
    _free(text);
  };
  var mount = function() {
    try {
      FS.mkdirTree(root);
      FS.mount(IDBFS, {}, root);
    } catch (e) {
      loaded("cannot mount IndexedDB at " + root + ": " + e);
      return;
    }
    FS.syncfs(true, function(error) {
      if (!storage.owner) return;  // another tab took the save over meanwhile: this one never starts
      storage.ready = true;
      storage.written = storage.signature();
      if (error) {
        // What could not be read may still be there: a write now would replace it with this visit's.
        storage.unread = true;
        page.notice("Progress could not be saved");
      }
      loaded(error ? "cannot read IndexedDB: " + error : "");
    });
  };
  Module.barberStorage = storage;
  if (!navigator.locks || typeof BroadcastChannel === "undefined") {
    // An address that is not a secure context (a plain http address other than the machine's own) has no
    // Web Locks: the page plays as the only writer, as it cannot know of another.
    console.warn("storage: this browser offers no Web Locks here; a second tab of the game could overwrite the save");
    storage.owner = true;
    mount();
    return;
  }
  var channel = new BroadcastChannel(lockName);
  channel.onmessage = function(event) {
    if (event.data === "release") storage.release();
  };
  var takingOver = sessionStorage.getItem(lockName) === "take over";
  sessionStorage.removeItem(lockName);
  var playHere = function() {
    sessionStorage.setItem(lockName, "take over");
    location.reload();
  };
  var waiting = new AbortController();
  // A reload's own earlier page lets go of the lock as it unloads, a moment after this page asks: a short
  // wait tells that from another tab that holds it.
  var patience = takingOver ? 0 : setTimeout(function() { waiting.abort(); }, 1500);
  if (takingOver) {
    page.say("Waiting for the other tab to save the game…");
    channel.postMessage("release");
  }
  navigator.locks
      .request(lockName, {signal : waiting.signal}, function() {
        clearTimeout(patience);
        storage.owner = true;
        page.say("Loading…");
        mount();
        return new Promise(function(resolve) { storage.letGo = resolve; });
      })
      .catch(function(error) {
        if (error.name !== "AbortError") {
          console.warn("storage: the save's lock failed (" + error + "); this tab does not write the save");
        }
        page.say("The game is open in another tab", "Play here", playHere);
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
  return storage && storage.owner && !storage.busy && !storage.again && !storage.failed &&
                 storage.signature() === storage.written ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(int, barber_storage_failing, (), {
  return Module.barberStorage && Module.barberStorage.failed ? 1 : 0;
});
// clang-format on

void WebStorage::open(const std::string& directory, std::function<void(const std::string& error)> loaded,
                      std::function<void()> released) {
  on_loaded() = std::move(loaded);
  on_released() = std::move(released);
  barber_storage_open(directory.c_str(), kLockName);
}

void WebStorage::persist() {
  barber_storage_persist();
}

bool WebStorage::settled() {
  return barber_storage_settled() != 0;
}

bool WebStorage::failing() {
  return barber_storage_failing() != 0;
}

}  // namespace app::web

extern "C" {

/// The page has read IndexedDB into the data directory (`error` empty), or could not.
EMSCRIPTEN_KEEPALIVE void barber_storage_loaded(const char* error) {
  const std::function<void(const std::string&)> loaded = std::exchange(app::web::on_loaded(), {});
  if (loaded) loaded(error ? error : "");
}

/// Another tab takes the save over: the game stops before the storage writes for the last time.
EMSCRIPTEN_KEEPALIVE void barber_storage_released() {
  const std::function<void()> released = std::exchange(app::web::on_released(), {});
  if (released) released();
}
}
