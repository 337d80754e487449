/*
 * Tests only the form of an app key; an uppercase digit such as 'A' fails.
 */
#include "platform/services/AttributionService.h"

namespace engine {

bool AttributionService::is_valid_app_key(std::string_view key) {
  if (key.size() != 16) return false;
  for (char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace engine
