// STUB - replaced by the preference store work
#include "platform/state/PreferenceStore.h"
#include "platform/log/Log.h"
namespace engine {
PreferenceStore::PreferenceStore(Log& log) : log_(log) {}
PreferenceStore::~PreferenceStore() = default;
void PreferenceStore::open(const std::filesystem::path&) {}
std::int32_t PreferenceStore::get_int(std::string_view key, std::int32_t d) const {
  auto it = values_.find(key); return it == values_.end() ? d : it->second; }
void PreferenceStore::set_int(std::string_view key, std::int32_t v) { values_[std::string(key)] = v; dirty_ = true; }
bool PreferenceStore::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }
bool PreferenceStore::commit() { dirty_ = false; return true; }
std::filesystem::path PreferenceStore::backup_file() const { return {}; }
}  // namespace engine
