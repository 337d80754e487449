#pragma once
// The collecting end of report delivery: takes batches of JSON lines, keeps
// each record whose id it has not seen before, in the order they came, and
// drops repeats, so that a batch sent again after a lost answer is harmless.
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

namespace devserver {

class Collector {
 public:
  explicit Collector(std::filesystem::path file) : file_(std::move(file)) {}

  /// Reads the ids already in the file, so that a restarted server still knows them.
  bool open(std::string& error);

  struct Answer {
    int status = 200;
    std::string body;
  };
  /// Takes one batch. Every line must be a JSON object with a text "id"; otherwise nothing of
  /// the batch is kept (400). The new records are on disk before the answer. Safe from any thread.
  Answer accept(std::string_view batch);

 private:
  std::filesystem::path file_;
  std::mutex mutex_;
  std::unordered_set<std::string> seen_;
};

}  // namespace devserver
