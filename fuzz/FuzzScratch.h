#pragma once
// A folder of a fuzz run's own, in memory where the machine has a RAM disk (every append is flushed,
// and on a disk that is the whole cost), removed when the run ends.
#include <unistd.h>

#include <filesystem>
#include <string>

class FuzzScratch {
 public:
  /// A new folder named after `name` ("outbox-fuzz" gives outbox-fuzz-XXXXXX).
  explicit FuzzScratch(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / (name + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) __builtin_trap();
    dir_ = pattern;
  }
  ~FuzzScratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  FuzzScratch(const FuzzScratch&) = delete;
  FuzzScratch& operator=(const FuzzScratch&) = delete;
  /// The folder.
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};
