#pragma once
// The web addresses the menus open: the store pages of the maker's two other
// games and its developer page (the main menu), the developer page again and
// the privacy policy (the first-launch scene). They are deployment settings,
// checked once when the app starts, so that a missing or malformed address is
// a clear error then and never a control that silently does nothing.
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Settings;
}

class WebAddresses {
 public:
  /// Three addresses, opened by ShaveMenuManager.GameInstall(0), (1) and (2).
  static constexpr std::string_view kStorePages = "store_pages";
  static constexpr int kStorePageCount = 3;
  /// The maker's page in the app store, opened by AdsConsentFirstController.MoreApps.
  static constexpr std::string_view kDeveloperPage = "developer_page";
  /// The privacy policy, opened by AdsConsentFirstController.PrivacyOpen.
  static constexpr std::string_view kPrivacyPage = "privacy_page";

  /// Checks every address above in the settings read from `file`; one error per missing or malformed
  /// address, naming the file and the key ("config/settings.json: store_pages[1]: ..."). True when all hold.
  static bool check(const engine::Settings& settings, const std::string& file,
                    std::vector<std::string>& errors);

  /// A store page by index, or empty when the index is outside the list.
  static std::string store_page(const engine::Settings& settings, int index);
  static std::string developer_page(const engine::Settings& settings);
  static std::string privacy_page(const engine::Settings& settings);
};
