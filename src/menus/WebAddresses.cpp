/*
 * Validates the configured addresses and hands them out to the menus. The check gathers all its
 * findings in the caller's list instead of stopping at the first, so one start reports every bad
 * entry. The getters do not validate again; they rely on that earlier check.
 */
#include "menus/WebAddresses.h"

#include "platform/services/AppServices.h"
#include "platform/services/Settings.h"

namespace {

// One address: present, text, and something the app's opener takes.
void check_address(const nlohmann::json* value, const std::string& where, std::vector<std::string>& errors) {
  if (!value) {
    errors.push_back(where + ": missing (a web address is needed here)");
    return;
  }
  // Has to precede get_ref below, which throws when the JSON value is not a string.
  if (!value->is_string()) {
    errors.push_back(where + ": expected a web address in quotes");
    return;
  }
  std::string why;
  if (!engine::AppServices::openable(value->get_ref<const std::string&>(), why))
    errors.push_back(where + ": " + why);
}

}  // namespace

bool WebAddresses::check(const engine::Settings& settings, const std::string& file,
                         std::vector<std::string>& errors) {
  // The caller's list may already hold errors from elsewhere, so success is judged by whether it
  // grew here.
  const std::size_t before = errors.size();
  const std::string prefix = file + ": ";
  const nlohmann::json* pages = settings.value(kStorePages);
  const std::string pages_key(kStorePages);
  if (!pages) {
    errors.push_back(prefix + pages_key + ": missing (a list of " + std::to_string(kStorePageCount) +
                     " web addresses)");
  } else if (!pages->is_array() || pages->size() != kStorePageCount) {
    // A list of the wrong length gives this single error, and its entries are not examined one by
    // one.
    errors.push_back(prefix + pages_key + ": expected a list of " + std::to_string(kStorePageCount) +
                     " web addresses");
  } else {
    for (std::size_t i = 0; i < pages->size(); ++i)
      check_address(&(*pages)[i], prefix + pages_key + "[" + std::to_string(i) + "]", errors);
  }
  // Runs even when the list above failed.
  for (std::string_view key : {kDeveloperPage, kPrivacyPage})
    check_address(settings.value(key), prefix + std::string(key), errors);
  return errors.size() == before;
}

std::string WebAddresses::store_page(const engine::Settings& settings, int index) {
  const std::vector<std::string> pages = settings.texts(kStorePages);
  // With three pages, index 2 returns the last one and index 3 an empty string.
  if (index < 0 || static_cast<std::size_t>(index) >= pages.size()) return {};
  return pages[static_cast<std::size_t>(index)];
}

std::string WebAddresses::developer_page(const engine::Settings& settings) {
  return settings.text(kDeveloperPage);
}

std::string WebAddresses::privacy_page(const engine::Settings& settings) {
  return settings.text(kPrivacyPage);
}
