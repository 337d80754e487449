#include "analytics/AdmobGA_Helper.h"

#include <array>
#include <initializer_list>

#include "platform/log/Log.h"

namespace {

using Lines = std::array<std::string, kAdmobGAEventCount>;

/// A run of consecutive values: for each format code in turn, its high, medium and low tier,
/// written "Admob_" + format + "_" + stage + "_" + tier + ending.
struct Run {
  int first;
  const char* stage;
  std::initializer_list<const char*> formats;
};

Lines build_lines() {
  Lines lines;
  lines[0] = "Admob_Initializing";
  lines[1] = "Admob_Initialized";
  const std::initializer_list<const char*> full_screen = {"iAd", "vAd", "rAd"};
  const std::initializer_list<const char*> banners = {"SB", "AB", "SMB", "MB"};
  // Rewarded "Loaded" medium and low (19, 20) and "Reward" low (65) follow the rule like the
  // rest of their triples.
  const Run runs[] = {
      {2, "Request", full_screen},      {12, "Loaded", full_screen},    {21, "ShowCall", full_screen},
      {31, "WillDisplay", full_screen}, {41, "Displayed", full_screen}, {51, "NoInventory", full_screen},
      {60, "Started", {"rAd"}},         {63, "Reward", {"rAd"}},        {70, "Closed", full_screen},
      {83, "Request", banners},         {95, "ShowCall", banners},      {107, "Loaded", banners},
      {119, "NoInventory", banners},    {131, "Displayed", banners},
  };
  for (const Run& run : runs) {
    int value = run.first;
    for (const char* format : run.formats) {
      for (const char* tier : {"H", "M", "L"}) {
        // The loaded video ads alone end in capitals.
        const char* ending = value >= 15 && value <= 17 ? "_ECPM" : "_Ecpm";
        lines[static_cast<std::size_t>(value)] =
            std::string("Admob_") + format + "_" + run.stage + "_" + tier + ending;
        ++value;
      }
    }
  }
  lines[67] = "Admob_iAd_Clicked";
  lines[68] = "Admob_vAd_Clicked";
  lines[69] = "Admob_rAd_Clicked";
  lines[80] = "Admob_Adapters_Initialized";
  lines[81] = "Admob_Adapters_NotInitialized";
  lines[82] = "Admob_rAd_RewardFailedToShow";
  lines[160] = "QP >> Admob_iad_ShowCall_Offline";
  return lines;
}

}  // namespace

const std::string& AdmobGA_Helper::line_of(AdmobGAEvents event) {
  static const Lines lines = build_lines();
  static const std::string none;
  const auto value = static_cast<std::int32_t>(event);
  return value >= 0 && value < kAdmobGAEventCount ? lines[static_cast<std::size_t>(value)] : none;
}

void AdmobGA_Helper::GA_Log(engine::Log& log, AdmobGAEvents event) {
  const std::string& line = line_of(event);
  if (!line.empty()) log.info(line);
}

void AdmobGA_Helper::LogGAEvent(engine::Log& log, std::string_view text) {
  log.info(text);
}
