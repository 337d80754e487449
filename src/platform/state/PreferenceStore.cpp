#include "platform/state/PreferenceStore.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/io/RegularFile.h"
#include "platform/log/Log.h"
#include "platform/log/Printable.h"
#include "platform/state/DurableFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr const char* kFileName = "prefs.json";
// A save of integers is small; anything far larger is not one of ours and is not read whole.
constexpr std::size_t kMaxFileSize = 64 << 20;
// Damaged files are kept for a person to look at; past this many, the oldest stay and the newest is not kept.
constexpr int kMaxDamagedCopies = 1000;

// Where the next backup is linked before it is renamed over the backup.
fs::path staged_backup(const fs::path& backup) {
  return with_suffix(backup, ".tmp");
}

// Link errors that mean "this file system has no hard links", as opposed to a refusal.
bool links_unsupported(int error) {
  return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
}
}  // namespace

struct PreferenceStore::Loaded {
  // Partial: a whole file whose checksum holds, with values that are not 32-bit integers.
  enum class State { Missing, Damaged, Partial, Good };
  State state = State::Missing;
  std::string damage;
  DecodedPreferences decoded;
};

PreferenceStore::PreferenceStore(Log& log) : log_(log) {}
PreferenceStore::~PreferenceStore() = default;

fs::path PreferenceStore::backup_file() const {
  return file_.empty() ? fs::path() : with_suffix(file_, ".bak");
}
fs::path PreferenceStore::temporary_file() const {
  return file_.empty() ? fs::path() : with_suffix(file_, ".tmp");
}

void PreferenceStore::open(const fs::path& directory) {
  values_.clear();
  dirty_ = false;
  file_is_good_ = false;
  last_error_.clear();
  last_backup_error_.clear();
  directory_ = directory;
  file_.clear();
  if (directory.empty()) return;
  file_ = directory / kFileName;

  std::error_code ec;
  fs::create_directories(directory, ec);
  if (ec) {
    log_.error(printable("cannot create the preferences directory " + directory.string() + ": " +
                         ec.message() + "; starting with empty preferences"));
    return;
  }
  // Left by a commit that was killed half-way; the file it was replacing is still whole.
  clear_path(temporary_file());
  clear_path(staged_backup(backup_file()));

  Loaded main = load(file_);
  if (main.state == Loaded::State::Good) {
    values_ = std::move(main.decoded.values);
    file_is_good_ = true;
    return;
  }
  if (main.state != Loaded::State::Missing)
    log_.warning(printable("preferences file " + file_.string() + " is damaged (" + main.damage + "); " +
                           set_aside(file_)));

  const fs::path backup = backup_file();
  Loaded kept = load(backup);
  if (kept.state == Loaded::State::Good) {
    values_ = std::move(kept.decoded.values);
    // A backup without its file means a commit stopped after setting a damaged file aside.
    log_.warning(printable(std::string(main.state == Loaded::State::Missing
                                           ? "preferences file " + file_.string() + " is missing; "
                                           : "") +
                           "restored " + std::to_string(values_.size()) + " preferences from the backup " +
                           backup.string()));
    // The next commit point writes a good file again.
    dirty_ = true;
    return;
  }
  // Without a good backup, the values that could be read are worth more than none: the newer file's first.
  const Loaded* partial = main.state == Loaded::State::Partial   ? &main
                          : kept.state == Loaded::State::Partial ? &kept
                                                                 : nullptr;
  const std::string outcome = partial ? "keeping the " + std::to_string(partial->decoded.values.size()) +
                                            " preferences that could be read from " +
                                            (partial == &main ? file_ : backup).string()
                                      : "starting with empty preferences";
  if (kept.state != Loaded::State::Missing)
    log_.warning(printable("preferences backup " + backup.string() + " is damaged (" + kept.damage + "); " +
                           set_aside(backup) + "; " + outcome));
  else if (main.state != Loaded::State::Missing)
    log_.warning("no preferences backup; " + outcome);
  if (partial) {
    values_ = partial->decoded.values;
    dirty_ = true;
  }
}

PreferenceStore::Loaded PreferenceStore::load(const fs::path& path) const {
  Loaded loaded;
  FileText read = read_regular_file(path, kMaxFileSize);
  if (read.missing) return loaded;
  loaded.state = Loaded::State::Damaged;
  if (!read.ok()) {
    loaded.damage = read.error;
    return loaded;
  }
  loaded.decoded = decode_preferences(read.bytes);
  loaded.damage = loaded.decoded.damage;
  if (!loaded.damage.empty()) return loaded;
  if (loaded.decoded.skipped.empty()) {
    loaded.state = Loaded::State::Good;
    return loaded;
  }
  // Nothing of ours writes a value of another type, so the file is not what a commit wrote.
  loaded.state = Loaded::State::Partial;
  std::string keys;
  for (const std::string& key : loaded.decoded.skipped) keys += (keys.empty() ? "" : ", ") + key;
  loaded.damage = (loaded.decoded.skipped.size() == 1 ? "the value of " + keys + " is"
                                                      : "the values of " + keys + " are") +
                  " not a 32-bit integer";
  return loaded;
}

std::string PreferenceStore::set_aside(const fs::path& path) const {
  for (int n = 1; n <= kMaxDamagedCopies; ++n) {
    const fs::path target = with_suffix(path, ".damaged-" + std::to_string(n));
    // link() never replaces an existing file, so an earlier damaged copy cannot be lost to a race.
    if (::link(path.c_str(), target.c_str()) == 0) {
      ::unlink(path.c_str());
      return "set aside as " + target.string();
    }
    if (errno == EEXIST) continue;
    // No hard links here (or a directory in the way): check, then rename.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec))) continue;
    if (::rename(path.c_str(), target.c_str()) == 0) return "set aside as " + target.string();
    return "it could not be set aside: " + error_text(errno);
  }
  return "it could not be set aside: " + std::to_string(kMaxDamagedCopies) +
         " damaged copies are already kept";
}

bool PreferenceStore::clear_path(const fs::path& path) const {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  const std::string why = error_text(errno);
  const std::string outcome = set_aside(path);
  log_.warning(
      printable("preferences: " + path.string() + " stands where saving writes (" + why + "); " + outcome));
  return !fs::exists(fs::symlink_status(path));
}

bool PreferenceStore::replace_with(const fs::path& from, const fs::path& to, std::string& error) const {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  // A directory (or another thing rename cannot replace) at the destination is moved aside, once.
  if ((errno == EISDIR || errno == ENOTEMPTY || errno == EEXIST) && clear_path(to) &&
      ::rename(from.c_str(), to.c_str()) == 0)
    return true;
  error = "cannot rename " + from.string() + " to " + to.string() + ": " + error_text(errno);
  return false;
}

std::int32_t PreferenceStore::get_int(std::string_view key, std::int32_t default_value) const {
  auto it = values_.find(key);
  return it == values_.end() ? default_value : it->second;
}

void PreferenceStore::set_int(std::string_view key, std::int32_t value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (it->second == value) return;
    it->second = value;
    dirty_ = true;
    return;
  }
  if (!is_storable_key(key)) {
    log_.error("preference key " + quoted_key(key) + " is not valid UTF-8 and cannot be saved; ignored");
    return;
  }
  values_.emplace(std::string(key), value);
  dirty_ = true;
}

bool PreferenceStore::has_key(std::string_view key) const {
  return values_.find(key) != values_.end();
}

bool PreferenceStore::commit() {
  if (!dirty_) return true;
  if (file_.empty()) {
    dirty_ = false;
    return true;
  }
  std::string error = write_files();
  if (error.empty()) {
    if (!last_error_.empty()) log_.info(printable("preferences saved again to " + file_.string()));
    last_error_.clear();
    dirty_ = false;
    return true;
  }
  // A disk that keeps refusing is reported once, not every frame.
  if (error != last_error_) {
    const std::string message = printable("cannot save preferences: " + error +
                                          "; they stay in memory and the next commit tries again");
    log_.error(message);
    ++failures_reported_;
    if (failure_listener_) failure_listener_(message);
  }
  last_error_ = std::move(error);
  return false;
}

std::string PreferenceStore::write_files() {
  std::error_code ec;
  fs::create_directories(directory_, ec);
  if (ec) return "cannot create " + directory_.string() + ": " + ec.message();

  const fs::path temporary = temporary_file();
  if (!clear_path(temporary)) return "cannot clear " + temporary.string() + " to write the new file";
  std::string error = write_synced(temporary, encode_preferences(values_));
  if (!error.empty()) {
    ::unlink(temporary.c_str());
    return error;
  }
  // The backup is a convenience: without it the save is still written, and the failure told once.
  if (file_is_good_) {
    std::string backup_error = refresh_backup();
    if (!backup_error.empty() && backup_error != last_backup_error_)
      log_.warning(printable("cannot keep the preferences backup: " + backup_error + "; saving without it"));
    last_backup_error_ = std::move(backup_error);
  }
  if (!replace_with(temporary, file_, error)) {
    ::unlink(temporary.c_str());
    return error;
  }
  file_is_good_ = true;
  return sync_directory(directory_);
}

std::string PreferenceStore::refresh_backup() const {
  const fs::path backup = backup_file();
  const fs::path staged = staged_backup(backup);
  if (!clear_path(staged)) return "cannot clear " + staged.string();
  // The backup is replaced by a rename, so the file itself never stops existing.
  if (::link(file_.c_str(), staged.c_str()) != 0) {
    const int error = errno;
    if (error == ENOENT) return {};  // the file went away under us; there is nothing to keep
    if (!links_unsupported(error))
      return "cannot link " + file_.string() + " to " + staged.string() + ": " + error_text(error);
    FileText current = read_regular_file(file_, kMaxFileSize);
    if (!current.ok()) return "cannot read " + file_.string() + ": " + current.error;
    if (std::string copied = write_synced(staged, current.bytes); !copied.empty()) {
      ::unlink(staged.c_str());
      return copied;
    }
  }
  std::string error;
  if (!replace_with(staged, backup, error)) {
    ::unlink(staged.c_str());
    return error;
  }
  return {};
}

}  // namespace engine
