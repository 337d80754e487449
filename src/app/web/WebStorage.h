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
//
// One save has one writer. The tab that holds the save's lock (the browser's
// Web Locks, shared by every tab of the site) reads and writes it; a tab
// opened beside it reads and writes nothing, says "The game is open in another
// tab" and offers to play there, which asks the owner to stop: the owner
// writes what it has, stops its game and lets go, and only then does the new
// tab read the save. A write the browser refuses (a full quota) leaves what
// IndexedDB held as it was; the page shows "Progress could not be saved" and
// tries again after 1, 2, 4... up to 30 seconds, keeping every change in
// memory meanwhile.
#include <functional>
#include <string>

namespace app::web {

class WebStorage {
 public:
  /// The lock every tab of the site asks for before it touches the save.
  static constexpr const char* kLockName = "barbershop-save";

  /// Waits to be the save's only writer, mounts IndexedDB at `directory` and reads what an earlier visit
  /// left there; `loaded` runs once that is done, with an empty text or what failed (the game then starts on
  /// an empty directory, which is never written back over what could not be read). `released` runs when
  /// another tab takes the save over: the game must stop writing at once; the storage then writes what it has
  /// and lets go. Call once, before the engine starts.
  static void open(const std::string& directory, std::function<void(const std::string& error)> loaded,
                   std::function<void()> released);
  /// Writes the directory's changes to IndexedDB when anything changed since the last write; one write runs
  /// at a time, and changes made meanwhile follow in the next. Does nothing in a tab that is not the owner,
  /// or while a refused write waits for its next try.
  static void persist();
  /// Writes made so far have all reached IndexedDB (tests wait on it before a reload).
  static bool settled();
  /// The last write was refused and the next try is pending.
  static bool failing();
};

}  // namespace app::web
