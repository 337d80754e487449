#include "platform/ui/NumberText.h"

#include <cmath>
#include <cstdio>

namespace engine {

const char* whole_number_text(double value, char (&out)[32]) {
  // std::round takes halves away from zero; what is left to print is a whole number.
  std::snprintf(out, sizeof out, "%.0f", std::round(value));
  return out;
}

}  // namespace engine
