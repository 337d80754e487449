#pragma once
// What every outbox record carries after its "id" and "time", so that a store
// can tell records apart by shape, install and run without a bridge: "schema"
// (raised whenever a record's shape changes), "install_id" (128 random bits made
// on the first start and kept in the data directory as `install-id`),
// "session_id" (random for each start of the app, the same in every outbox, so
// that the records one impression makes can be joined), "app_version" and
// "platform". Nothing in it names a person or an account.
//
// The owner opens it on the data directory before any record is made, and it
// stays fixed from then on, so any thread may read it.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Log;
struct OutboxRecord;

class RecordEnvelope {
 public:
  /// The shape of the records: `parameters` an object in the game's order, the envelope after id and time.
  static constexpr int kSchema = 1;
  /// The file of the data directory that keeps the install id.
  static constexpr const char* kInstallIdFile = "install-id";

  /// An envelope for `platform` ("desktop", "web" or "headless"), with an install id for this run only
  /// until open() is called.
  explicit RecordEnvelope(std::string platform);
  /// Takes the install id kept in `data_dir`, or makes one and keeps it there (the first start).
  void open(Log& log, const std::filesystem::path& data_dir);

  /// The envelope's fields, in their order: the start of every record.
  const nlohmann::ordered_json& fields() const { return fields_; }

  /// This install's id, the same on every start.
  const std::string& install_id() const { return install_id_; }
  /// This start's id.
  const std::string& session_id() const { return session_id_; }
  /// What the app runs as.
  const std::string& platform() const { return platform_; }
  /// The game's version, as the build names it.
  static std::string_view app_version();
  /// What the game calls itself to a server: name, version and platform.
  std::string user_agent() const;

  /// A stored record's line as it is sent: a record made before the envelope (no "schema") goes as
  /// schema 0 with its parameter list as an object, so that a store that takes the current shape takes
  /// it too and nothing waiting from an older version is refused for ever; any other line is sent as
  /// it is.
  static std::string sent_line(const OutboxRecord& record);

  /// 128 bits from the system's random source, as 32 lowercase hexadecimal digits.
  static std::string random_id();
  /// Whether `text` is such an id.
  static bool is_id(std::string_view text);

 private:
  void make_fields();

  std::string install_id_;
  std::string session_id_;
  std::string platform_;
  nlohmann::ordered_json fields_;
};

}  // namespace engine
