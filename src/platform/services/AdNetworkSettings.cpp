#include "platform/services/AdNetworkSettings.h"

#include <cmath>
#include <cstdint>

#include "platform/services/Settings.h"

namespace engine {

namespace {

struct FormatSection {
  AdFormat format;
  const char* key;
  // Decides which timing keys are read: show_seconds and close_after_seconds when true,
  // refresh_seconds when false.
  bool full_screen;
};
constexpr FormatSection kSections[] = {
    {AdFormat::Banner, "banner", false},
    {AdFormat::MRec, "mrec", false},
    {AdFormat::Interstitial, "interstitial", true},
    {AdFormat::Rewarded, "rewarded", true},
    {AdFormat::AppOpen, "app_open", true},
};

// The values are matched to the members of AdFormatSettings by position, so reordering those
// members would silently change what these rows mean.
AdNetworkSettings defaults() {
  AdNetworkSettings s;
  s.of(AdFormat::Banner) = {1, 0.3, 1.0, 0.0002, 0.001, 0, 0, 30};
  s.of(AdFormat::MRec) = {1, 0.3, 1.0, 0.0005, 0.002, 0, 0, 30};
  s.of(AdFormat::Interstitial) = {0.9, 0.5, 2.0, 0.004, 0.012, 5, 3, 0};
  s.of(AdFormat::Rewarded) = {0.9, 1.0, 3.0, 0.01, 0.03, 8, 2, 0};
  s.of(AdFormat::AppOpen) = {0.9, 0.5, 2.0, 0.003, 0.008, 4, 2, 0};
  return s;
}

// Reads the values of one section, each checked, reporting under `where`.
class SectionReader {
 public:
  SectionReader(const nlohmann::json& section, std::string where, std::vector<std::string>& errors)
      : section_(section), where_(std::move(where)), errors_(errors) {}

  void number(const char* key, double& out, double min, double max) {
    const auto it = section_.find(key);
    if (it == section_.end()) return;
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < min ||
        it->get<double>() > max) {
      fail(key, "a number from " + text(min) + " to " + text(max));
      return;
    }
    out = it->get<double>();
  }
  void range(const char* key, double& low, double& high, double min, double max) {
    const auto it = section_.find(key);
    if (it == section_.end()) return;
    const bool pair = it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number();
    const double a = pair ? (*it)[0].get<double>() : 0, b = pair ? (*it)[1].get<double>() : 0;
    if (!pair || !std::isfinite(a) || !std::isfinite(b) || a < min || b > max || a > b) {
      fail(key, "two numbers [low, high] with " + text(min) + " <= low <= high <= " + text(max));
      return;
    }
    low = a;
    high = b;
  }
  void fail(const std::string& key, const std::string& wanted) {
    errors_.push_back(where_ + "." + key + " must be " + wanted);
  }
  const std::string& where() const { return where_; }
  std::vector<std::string>& errors() { return errors_; }

 private:
  // std::to_string writes six decimals, which are trimmed for the messages: 0.1 goes from
  // "0.100000" to "0.1". The decimal point stops the trimming, so 3600 becomes "3600." and then
  // "3600", keeping its own zeros.
  static std::string text(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  // Held by reference, like the error list, so a reader must not outlive the JSON it reads.
  const nlohmann::json& section_;
  std::string where_;
  std::vector<std::string>& errors_;
};

void read_failures(SectionReader& r, const nlohmann::json& section, bool full_screen,
                   AdFailureSettings& out) {
  if (const auto it = section.find("load_errors"); it != section.end()) {
    if (!it->is_object()) {
      r.fail("load_errors", "an object of shares: network_error, timeout, internal_error");
    } else {
      SectionReader errors(*it, r.where() + ".load_errors", r.errors());
      for (const auto& [key, value] : it->items())
        if (key != "network_error" && key != "timeout" && key != "internal_error")
          errors.fail(key, "left out: the errors are network_error, timeout and internal_error");
      errors.number("network_error", out.network_error, 0, 1);
      errors.number("timeout", out.timeout, 0, 1);
      errors.number("internal_error", out.internal_error, 0, 1);
      if (out.network_error + out.timeout + out.internal_error > 1 + 1e-9)
        r.fail("load_errors", "shares that add up to at most 1");
    }
  }
  if (full_screen) {
    r.number("show_failure_rate", out.show_failure_rate, 0, 1);
  } else if (section.contains("show_failure_rate")) {
    r.fail("show_failure_rate", "left out: a banner or rectangle is not shown over the app");
  }
  if (full_screen)
    r.number("expire_seconds", out.expire_seconds, 0, 86400);
  else if (section.contains("expire_seconds"))
    r.fail("expire_seconds", "left out: a banner or rectangle refreshes instead");
  if (const auto it = section.find("frequency_cap"); it != section.end()) {
    const bool good = it->is_object() && it->size() == 2 && it->contains("impressions") &&
                      it->contains("seconds") && (*it)["impressions"].is_number_integer() &&
                      (*it)["impressions"].get<std::int64_t>() >= 1 &&
                      (*it)["impressions"].get<std::int64_t>() <= 1000 && (*it)["seconds"].is_number() &&
                      std::isfinite((*it)["seconds"].get<double>()) && (*it)["seconds"].get<double>() >= 1 &&
                      (*it)["seconds"].get<double>() <= 86400;
    if (!good) {
      r.fail("frequency_cap", "{\"impressions\": 1 to 1000, \"seconds\": 1 to 86400}");
    } else {
      out.cap_impressions = static_cast<int>((*it)["impressions"].get<std::int64_t>());
      out.cap_seconds = (*it)["seconds"].get<double>();
    }
  }
}

}  // namespace

// Makes a title from the last path segment: "/games/hair-salon_2/?ref=x" loses its query and
// closing slash, leaves "hair-salon_2" and gives "Hair Salon 2". A page with no slash is used
// whole, because npos + 1 wraps to 0.
std::string AdNetworkSettings::title_of_page(const std::string& page) {
  std::string path = page.substr(0, page.find_first_of("?#"));
  while (!path.empty() && path.back() == '/') path.pop_back();
  std::string slug = path.substr(path.find_last_of('/') + 1);
  std::string title;
  bool word_start = true;
  for (char c : slug) {
    if (c == '-' || c == '_' || c == '+' || c == '.') {
      // Adds one space for a run of separators and none at the start, so "--big--top" gives "Big
      // Top".
      if (!title.empty() && title.back() != ' ') title += ' ';
      word_start = true;
      continue;
    }
    // Only a to z are raised; digits, capitals and the bytes of non-ASCII letters are copied
    // unchanged.
    title += word_start && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    word_start = false;
  }
  while (!title.empty() && title.back() == ' ') title.pop_back();
  return title.empty() ? "More games" : title;
}

bool AdNetworkSettings::read(const Settings& settings, const std::string& source,
                             std::vector<std::string>& errors) {
  *this = defaults();
  const std::size_t errors_before = errors.size();
  for (const std::string& page : settings.texts("store_pages"))
    house_ads.push_back({title_of_page(page), page});

  const nlohmann::json* found = settings.value("ad_network");
  if (!found) return true;
  const nlohmann::json& section = *found;
  if (!section.is_object()) {
    errors.push_back(source + ": ad_network must be an object");
    return false;
  }
  SectionReader top(section, source + ": ad_network", errors);
  top.number("startup_seconds", startup_seconds, 0, 3600);
  if (const auto it = section.find("geography"); it != section.end()) {
    const std::string g = it->is_string() ? it->get<std::string>() : "";
    if (g == "not_determined")
      geography = ConsentGeography::NotDetermined;
    else if (g == "gdpr")
      geography = ConsentGeography::Gdpr;
    else if (g == "other")
      geography = ConsentGeography::Other;
    else
      top.fail("geography", "\"not_determined\", \"gdpr\" or \"other\"");
  }
  if (const auto it = section.find("networks"); it != section.end()) {
    std::vector<std::string> names;
    if (it->is_array())
      for (const auto& n : *it)
        if (n.is_string() && !n.get<std::string>().empty()) names.push_back(n.get<std::string>());
    if (names.empty() || !it->is_array() || names.size() != it->size())
      top.fail("networks", "a list of one or more network names");
    else
      networks = std::move(names);
  }
  // A fill rate for every format, which a format's own may override.
  if (section.contains("fill_rate")) {
    double fill = 1;
    top.number("fill_rate", fill, 0, 1);
    for (AdFormatSettings& f : formats) f.fill_rate = fill;
  }
  for (const FormatSection& f : kSections) {
    const auto it = section.find(f.key);
    if (it == section.end()) continue;
    if (!it->is_object()) {
      top.fail(f.key, "an object");
      continue;
    }
    AdFormatSettings& s = of(f.format);
    SectionReader r(*it, top.where() + "." + f.key, errors);
    r.number("fill_rate", s.fill_rate, 0, 1);
    r.range("load_seconds", s.load_min, s.load_max, 0, 600);
    r.range("revenue", s.revenue_min, s.revenue_max, 0, 100);
    read_failures(r, *it, f.full_screen, failures_of(f.format));
    if (f.full_screen) {
      r.number("show_seconds", s.show_seconds, 0.1, 600);
      r.number("close_after_seconds", s.close_after_seconds, 0, 600);
      if (s.close_after_seconds > s.show_seconds) r.fail("close_after_seconds", "at most show_seconds");
    } else {
      // Shorter refreshes would flood the reports.
      r.number("refresh_seconds", s.refresh_seconds, 1, 3600);
    }
  }
  return errors.size() == errors_before;
}

}  // namespace engine
