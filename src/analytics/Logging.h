#pragma once
// A static debug-log wrapper: any value that can be written as text becomes
// one info line. The log is passed in, since the engine keeps no global one.
#include <sstream>
#include <string_view>
#include <type_traits>

#include "platform/log/Log.h"

class Logging {
 public:
  template <class T>
  static void Log(engine::Log& log, const T& message) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      log.info(std::string_view(message));
    } else {
      std::ostringstream text;
      text << std::boolalpha << message;
      log.info(text.str());
    }
  }
};
