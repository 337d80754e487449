#pragma once
// The data directory of a page (the save, the outboxes, the cached remote
// configuration) kept in the browser's IndexedDB through Emscripten's file
// system. The engine writes its files there exactly as on the desktop: a new
// file flushed and renamed over the old one, an outbox line appended and
// flushed. Those writes land in memory; after every frame that changed
// anything in the directory, the whole directory's changes go to IndexedDB in
// one transaction, which the browser applies whole or not at all. So a reload
// or a closed tab finds the files as of some frame's end: never half of a
// commit, never a record the engine had not written whole.
#include <functional>
#include <string>

namespace app::web {

class WebStorage {
 public:
  /// Mounts IndexedDB at `directory` and reads what an earlier visit left there; `loaded` runs once that is
  /// done, with an empty text or what failed (the game then starts on an empty directory that is still
  /// written back). Call once, before the engine starts.
  static void open(const std::string& directory, std::function<void(const std::string& error)> loaded);
  /// Writes the directory's changes to IndexedDB when anything changed since the last write; one write runs
  /// at a time, and changes made meanwhile follow in the next.
  static void persist();
  /// Writes made so far have all reached IndexedDB (tests wait on it before a reload).
  static bool settled();
};

}  // namespace app::web
