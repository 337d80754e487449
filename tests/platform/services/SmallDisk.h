#pragma once
// A file system of its own, a few kibibytes of memory mounted on a folder for
// the length of a scope, that a test can fill to the last byte: a full disk
// for real, for root. ok() is false where mounting is not allowed.
#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace engine {

class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& folder, std::size_t bytes) : folder_(folder) {
    std::filesystem::create_directories(folder_);
    const std::string options = "size=" + std::to_string(bytes);
    ok_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (ok_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool ok() const { return ok_; }
  /// Takes every byte left with a file of its own.
  void fill() {
    std::ofstream filler(folder_ / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) {
    }
    filler.close();
    // The last partial block.
    std::ofstream tail(folder_ / "filler-tail", std::ios::binary);
    for (int i = 0; i < 4096 && tail.put('f'); ++i) tail.flush();
  }
  /// Gives the room back.
  void empty() {
    std::filesystem::remove(folder_ / "filler");
    std::filesystem::remove(folder_ / "filler-tail");
  }

 private:
  std::filesystem::path folder_;
  bool ok_ = false;
};

}  // namespace engine
