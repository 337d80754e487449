/*
 * Copies the text around each placeholder and puts the outbox name in between:
 * "a/{outbox}?q={outbox}" with "ev" gives "a/ev?q=ev", while plain "a" gives "a/ev".
 */
#include "platform/services/CollectorAddress.h"

namespace engine {

namespace {
constexpr std::string_view kPlaceholder = "{outbox}";
}  // namespace

std::string collector_address(std::string_view collector, std::string_view outbox) {
  if (collector.find(kPlaceholder) == std::string_view::npos) {
    std::string address(collector);
    address += '/';
    address += outbox;
    return address;
  }
  std::string address;
  for (std::size_t at; (at = collector.find(kPlaceholder)) != std::string_view::npos;) {
    address += collector.substr(0, at);
    address += outbox;
    // Inserted names are not searched again, so the loop always ends.
    collector.remove_prefix(at + kPlaceholder.size());
  }
  address += collector;
  return address;
}

}  // namespace engine
