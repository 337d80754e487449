#pragma once
// The collecting end of report delivery: takes batches of JSON lines for a
// named outbox, keeps each record whose id that outbox has not sent before, in
// the order they came, and drops repeats, so that a batch sent again after a
// lost answer is harmless. Each outbox's records go to DIR/NAME.jsonl.
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

namespace devserver {

class Collector {
 public:
  explicit Collector(std::filesystem::path directory) : directory_(std::move(directory)) {}

  /// Creates the directory and reads the ids already collected, so that a restarted server still knows them.
  bool open(std::string& error);

  struct Answer {
    int status = 200;
    std::string body;
  };
  /// Takes one batch for `outbox` (letters, digits, '-' and '_', at most 40). Every line must
  /// be a JSON object with a text "id", and its "parameters", if any, an object; otherwise
  /// nothing of the batch is kept (400). The new
  /// records are on disk before the answer. Safe from any thread.
  Answer accept(std::string_view outbox, std::string_view batch);

  /// Whether `name` can name an outbox (and so a file of the directory).
  static bool is_outbox_name(std::string_view name);

 private:
  std::filesystem::path directory_;
  std::mutex mutex_;
  std::map<std::string, std::unordered_set<std::string>, std::less<>> seen_;  // by outbox
};

}  // namespace devserver
