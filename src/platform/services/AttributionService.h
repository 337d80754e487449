#pragma once
// The attribution service: told once that the app starts (pre-initialise with
// the app key, then initialise with a configuration), whether the user is in
// the GDPR area, and every ad click and paid ad impression.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// How the service is started. Whatever is not set stays off, zero or empty.
struct AttributionConfig {
  bool debug_mode = false;
  /// The service's own diagnostics.
  bool logging = false;
  bool gdpr_area = false;
  bool child_directed = false;
  /// A collector address of the account's own; empty: the service's default.
  std::string custom_domain;
  /// Told the attribution of the install once it is known; none: not told.
  std::function<void(int code, const std::string& attribution)> attribution_callback;
};

struct AdClickReport {
  std::string ad_network;
  int ad_type = 0;
  std::string ad_id;
  std::string mediation_platform;
  nlohmann::ordered_json custom_properties;  // null: none
  std::optional<std::string> check_id;
  /// The ad network's name of the impression clicked, as in its impression report.
  std::string impression_id;
};

struct AdImpressionReport {
  std::string ad_network;
  std::string mediation_platform;
  std::optional<std::string> ad_app_id;
  std::string ad_id;
  int ad_type = 0;
  double ecpm = 0;
  std::string currency_type;
  bool rendered = false;
  nlohmann::ordered_json custom_properties;  // null: none
  std::optional<std::string> check_id;
  /// The ad network's name of this impression, as in the analytics event of the same impression.
  std::string impression_id;
};

class AttributionService {
 public:
  /// The setting that holds the account's app key.
  static constexpr std::string_view kAppKeySetting = "attribution_app_key";
  /// An app key is 16 lowercase hexadecimal digits.
  static bool is_valid_app_key(std::string_view key);

  virtual ~AttributionService() = default;
  virtual void preinitialize(const std::string& app_key) = 0;
  virtual void initialize(const std::string& app_key, const AttributionConfig& config) = 0;
  virtual void set_gdpr_area(bool in_gdpr_area) = 0;
  virtual void track_ad_click(const AdClickReport& report) = 0;
  virtual void track_ad_impression(const AdImpressionReport& report) = 0;
};

}  // namespace engine
