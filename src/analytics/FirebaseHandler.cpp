/*
 * Drives analytics start-up and a connectivity check from the component's life cycle. The first
 * frame schedules FireBaseInit by the name it is registered under in describe. That method starts
 * the dependency check when the device reports a network, then calls CheckInternet either way. The
 * HTTP reply lands in a shared slot, which the routine polls once per frame before handing a bool
 * to the lambda that writes NetworkService.
 */
#include "analytics/FirebaseHandler.h"

#include <memory>
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/AppServices.h"
#include "platform/services/Settings.h"

namespace {
constexpr double kDefaultCheckTimeout = 5;
}

void FirebaseHandler::describe(engine::ClassBuilder<FirebaseHandler>& c) {
  c.state("NetworkService", &FirebaseHandler::NetworkService)
      .operation("FireBaseInit", &FirebaseHandler::FireBaseInit);
}

void FirebaseHandler::on_create() {
  instance = this;
}

void FirebaseHandler::on_destroy() {
  if (instance == this) instance = nullptr;  // a static must not outlive the behaviour it names
}

void FirebaseHandler::on_first_frame() {
  invoke("FireBaseInit", 4);
}

void FirebaseHandler::FireBaseInit() {
  if (engine().app().internet_reachable()) {
    engine::Engine& e = engine();
    // Captures the engine rather than this, so a late answer does not touch the component.
    e.analytics().check_dependencies([&e](engine::DependencyStatus status) {
      if (status == engine::DependencyStatus::Available) {
        e.analytics().default_app();
        e.analytics().set_collection_enabled(true);
      } else {
        e.log().error("Could not resolve all Firebase dependencies: " +
                      std::string(engine::dependency_status_name(status)));
      }
    });
  }
  CheckInternet();
}

bool FirebaseHandler::CheckInternet() {
  // Read before the routine starts, so the returned value cannot come from the check begun here.
  const bool previous = NetworkService;
  start_routine(CheckInternetConnection([self = engine::Ref<FirebaseHandler>(this)](bool online) {
    if (self) self->NetworkService = online;
  }));
  return previous;
}

engine::Routine FirebaseHandler::CheckInternetConnection(std::function<void(bool)> action) {
  engine::HttpRequest request;
  request.url = engine().settings().text("internet_check_url");
  const double timeout = engine().settings().number("internet_check_timeout_seconds", kDefaultCheckTimeout);
  // Values outside (0, 600] fall back to 5: 0, -1 and 601 all give 5, while 600 is kept.
  request.timeout_seconds = timeout > 0 && timeout <= 600 ? timeout : kDefaultCheckTimeout;
  // Only the status counts: a longer body is not read to its end, and the answer still counts.
  request.max_body_bytes = 64 * 1024;
  request.keep_status_past_cap = true;
  // Callback and routine share ownership, so the callback can still write here if the routine has
  // already ended.
  auto answer = std::make_shared<std::optional<engine::HttpResponse>>();
  engine().app().http().send(std::move(request), {},
                             [answer](const engine::HttpResponse& r) { *answer = r; });
  while (!answer->has_value()) co_await engine::next_frame();
  const engine::HttpResponse& r = **answer;
  // Below 400 only 200 counts as online, so a 204 also reports false.
  if (r.error || r.code >= 400)
    action(false);
  else
    action(r.code == 200);
}

void FirebaseHandler::LogEvent(const std::string& s) {
  engine().analytics().log_event(s, {});
  engine().log().info("fb_" + s);
}
