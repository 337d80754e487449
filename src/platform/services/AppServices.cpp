// STUB - replaced by the services work
#include "platform/services/AppServices.h"
namespace engine {
AppServices::AppServices(Log& log, MainThreadQueue& q) : log_(log), http_(q) {}
bool AppServices::open_url(const std::string& url) { opened_urls_.push_back(url); return true; }
bool AppServices::internet_reachable() const { return reachability_override_.value_or(false); }
}  // namespace engine
