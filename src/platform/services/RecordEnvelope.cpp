/*
 * Builds the fields that start every record and keeps the install id between runs. The constructor
 * makes random ids and a first set of fields; open() then either adopts the id on disk and
 * rebuilds the fields, or writes the current id out. Separately, sent_line() reshapes stored
 * records that have no "schema" at the moment they are sent.
 */
#include "platform/services/RecordEnvelope.h"

#include <cstdio>
#include <random>
#include <system_error>

#include "platform/io/RegularFile.h"
#include "platform/log/Log.h"
#include "platform/services/Outbox.h"
#include "platform/state/DurableFile.h"

#ifndef BARBER_APP_VERSION
#error "BARBER_APP_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace engine {

namespace {
constexpr std::size_t kIdDigits = 32;
}  // namespace

std::string_view RecordEnvelope::app_version() {
  return BARBER_APP_VERSION;
}

std::string RecordEnvelope::random_id() {
  // Never the game's seeded random: two installs with the same seed must not share an id.
  std::random_device source;
  std::string id;
  for (int word = 0; word < 4; ++word) {
    char text[9];
    // Zero padding keeps each word at eight digits, so four words give the 32 that is_id()
    // demands; unpadded, 0x1f would add only "1f". The ninth char holds the terminator.
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(source()));
    id += text;
  }
  return id;
}

bool RecordEnvelope::is_id(std::string_view text) {
  if (text.size() != kIdDigits) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

RecordEnvelope::RecordEnvelope(std::string platform)
    : install_id_(random_id()), session_id_(random_id()), platform_(std::move(platform)) {
  make_fields();
}

void RecordEnvelope::open(Log& log, const std::filesystem::path& data_dir) {
  if (data_dir.empty()) return;
  const std::filesystem::path file = data_dir / kInstallIdFile;
  const FileText read = read_regular_file(file, 1024);
  // The stored id ends in a newline, which must be stripped before the exact length check.
  std::string text = read.bytes;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (read.ok() && is_id(text)) {
    install_id_ = text;
    // The fields hold their own copy of the id, so they must be rebuilt when it changes.
    make_fields();
    return;
  }
  // A damaged id is replaced: from here on the install counts as a new one, which is all a store could
  // make of it anyway. The id of this run is kept.
  if (!read.missing) log.warning(file.string() + ": not an install id; a new one is made");
  // With an error_code a failure here does not throw; the write below reports its own.
  std::error_code ec;
  std::filesystem::create_directories(data_dir, ec);
  if (std::string error = replace_file(file, install_id_ + "\n"); !error.empty())
    log.warning("the install id could not be kept for later runs: " + error);
}

void RecordEnvelope::make_fields() {
  fields_ = nlohmann::ordered_json::object();
  fields_["schema"] = kSchema;
  fields_["install_id"] = install_id_;
  fields_["session_id"] = session_id_;
  fields_["app_version"] = std::string(app_version());
  fields_["platform"] = platform_;
}

std::string RecordEnvelope::sent_line(const OutboxRecord& record) {
  if (!record.fields.is_object() || record.fields.contains("schema")) return record.line;
  nlohmann::ordered_json upgraded;
  for (const auto& [key, value] : record.fields.items()) {
    if (key == "parameters" && value.is_array()) {
      nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
      // Entries without a text name or a value are skipped, and a repeated name takes its last
      // value. For example, [{"name":"level","value":3}] becomes {"level":3}.
      for (const nlohmann::ordered_json& p : value)
        if (p.is_object() && p.contains("name") && p["name"].is_string() && p.contains("value"))
          parameters[p["name"].get<std::string>()] = p["value"];
      upgraded[key] = std::move(parameters);
    } else {
      upgraded[key] = value;
    }
    // Insertion order is kept, so this puts "schema" right after "time", where newer records have
    // it.
    if (key == "time") upgraded["schema"] = 0;
  }
  // A record without a "time" gets it at the end instead.
  if (!upgraded.contains("schema")) upgraded["schema"] = 0;
  // Indent -1 keeps the output on one line, and the replace handler substitutes invalid UTF-8
  // where the default would throw.
  return upgraded.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string RecordEnvelope::user_agent() const {
  return "barbershop/" + std::string(app_version()) + " (" + platform_ + ")";
}

}  // namespace engine
