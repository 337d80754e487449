#pragma once
// How the simulated ad network behaves, from the "ad_network" section of the
// deployment settings, and the house ads it serves (the maker's own games, from
// "store_pages"). Every value has a default; a value that is there must be
// right, or the game does not start and the error names the setting.
//
//   "ad_network": {
//     "startup_seconds": 2,             // from initialise to the initialised notification
//     "geography": "other",             // "not_determined", "gdpr" or "other"
//     "networks": ["House Exchange"],   // the serving network of each ad is drawn from these
//     "fill_rate": 1,                   // of every format, unless the format says otherwise
//     "interstitial": { "fill_rate": 0.9, "load_seconds": [0.5, 2], "revenue": [0.004, 0.012],
//                       "show_seconds": 5, "close_after_seconds": 3 },
//     "rewarded": { ... }, "app_open": { ... },
//     "banner": { "fill_rate": 1, "load_seconds": [0.3, 1], "revenue": [0.0002, 0.001],
//                 "refresh_seconds": 30 },
//     "mrec": { ... }
//   }
//
// What can go wrong, per format, none unless set (the same keys in every format's section):
//     "load_errors": { "network_error": 0.1, "timeout": 0.05, "internal_error": 0.05 },
//                                       // shares of requests that fail so; the rest fill by fill_rate
//     "show_failure_rate": 0.1,         // a ready ad that fails to show (full-screen formats)
//     "expire_seconds": 300,            // a ready ad left unshown this long is gone (likewise)
//     "frequency_cap": { "impressions": 3, "seconds": 600 }  // no fill beyond that many per window
#include <array>
#include <string>
#include <vector>

#include "platform/services/AdMediationService.h"

namespace engine {

class Settings;

struct AdFormatSettings {
  double fill_rate = 1;
  double load_min = 0.5, load_max = 1.5;           // seconds from a request to a ready ad (or no fill)
  double revenue_min = 0.001, revenue_max = 0.01;  // US dollars per impression
  // Full-screen formats: how long an ad lasts, and from when it may be closed.
  double show_seconds = 5;
  double close_after_seconds = 3;
  // Views: a new ad, and a paid impression, every this many seconds on screen.
  double refresh_seconds = 30;
};

/// The failures of one format; all off by default.
struct AdFailureSettings {
  // Shares of load requests that fail with these errors, together at most 1; the rest fill by fill_rate.
  double network_error = 0, timeout = 0, internal_error = 0;
  double show_failure_rate = 0;
  /// 0: a ready ad keeps.
  double expire_seconds = 0;
  /// At most this many paid impressions of the format in any `cap_seconds`; 0: no cap.
  int cap_impressions = 0;
  double cap_seconds = 0;
};

/// One of the maker's games that house ads promote.
struct HouseAd {
  std::string title;
  /// Its store page, opened by a click.
  std::string page;
};

struct AdNetworkSettings {
  double startup_seconds = 1.5;
  ConsentGeography geography = ConsentGeography::Other;
  std::vector<std::string> networks = {"House Exchange"};
  std::vector<HouseAd> house_ads;
  std::array<AdFormatSettings, 5> formats;    // by AdFormat
  std::array<AdFailureSettings, 5> failures;  // by AdFormat

  const AdFormatSettings& of(AdFormat format) const { return formats[static_cast<std::size_t>(format)]; }
  AdFormatSettings& of(AdFormat format) { return formats[static_cast<std::size_t>(format)]; }
  const AdFailureSettings& failures_of(AdFormat format) const {
    return failures[static_cast<std::size_t>(format)];
  }
  AdFailureSettings& failures_of(AdFormat format) { return failures[static_cast<std::size_t>(format)]; }

  /// Reads the settings over the defaults; false with one error per wrong value, each naming its setting.
  bool read(const Settings& settings, const std::string& source, std::vector<std::string>& errors);

  /// "barber-shop-two" at the end of a store page's address reads "Barber Shop Two".
  static std::string title_of_page(const std::string& page);
};

}  // namespace engine
