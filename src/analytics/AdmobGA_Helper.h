#pragma once
// Turns an ad life-cycle event into its fixed debug line. Sends nothing to the
// analytics service. Static: the log it writes to is passed in, since the
// engine keeps no global one.
#include <string>
#include <string_view>

#include "analytics/AdmobGAEvents.h"

namespace engine {
class Log;
}

class AdmobGA_Helper {
 public:
  /// Writes the value's fixed info line; values without a line write nothing.
  static void GA_Log(engine::Log& log, AdmobGAEvents event);
  /// Writes `text` as an info line.
  static void LogGAEvent(engine::Log& log, std::string_view text);
  /// The fixed line of a value, empty when it has none (also for values outside the enumeration).
  static const std::string& line_of(AdmobGAEvents event);
};
