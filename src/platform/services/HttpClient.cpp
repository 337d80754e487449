// STUB - replaced by the services work
#include "platform/services/HttpClient.h"
namespace engine {
HttpClient::HttpClient(MainThreadQueue& q) : main_thread_(q) {}
HttpClient::~HttpClient() = default;
void HttpClient::get(const std::string&, std::function<void(const HttpResponse&)>) {}
void HttpClient::wait_idle() {}
std::size_t HttpClient::in_flight() const { return 0; }
}  // namespace engine
