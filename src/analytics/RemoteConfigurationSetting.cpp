/*
 * Runs remote configuration as a chain of steps spread over frames. The first frame starts a
 * routine that waits for the flag from InitializeServices, registers the completion handler and
 * then requests the fetch. OnRemoteConfigFetched finishes the chain: it stores the ad preference
 * before it starts mediation. A failed initialisation is logged but still sets the flag, so the
 * fetch is requested regardless.
 */
#include "analytics/RemoteConfigurationSetting.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "ads/MediationHandler.h"
#include "platform/engine/Engine.h"
#include "platform/log/Printable.h"
#include "platform/services/RemoteConfigClient.h"
#include "platform/state/PreferenceStore.h"
#include "state/PrefKeys.h"

void RemoteConfigurationSetting::describe(engine::ClassBuilder<RemoteConfigurationSetting>& c) {
  c.state("isAd", &RemoteConfigurationSetting::isAd);
}

const engine::RemoteConfigKeys& RemoteConfigurationSetting::keys() {
  static const engine::RemoteConfigKeys kKeys = {{"adson", engine::RemoteValueType::Bool},
                                                 {"someKey", engine::RemoteValueType::String}};
  return kKeys;
}

void RemoteConfigurationSetting::on_create() {
  instance_ = this;
}

void RemoteConfigurationSetting::on_destroy() {
  // The comparison matters when a newer component has replaced this one: destroying the older must
  // not clear the newer's pointer.
  if (instance_ == this) instance_ = nullptr;  // a static must not outlive the behaviour it names
}

void RemoteConfigurationSetting::on_first_frame() {
  start_routine(Start());
}

std::shared_ptr<bool> RemoteConfigurationSetting::InitializeServices() {
  auto done = std::make_shared<bool>(false);
  engine::Log& log = engine().log();
  // The callback shares ownership of the flag and does not use this, so it can still finish after
  // the routine that polls the flag is gone.
  engine().remote_config().initialize_services(keys(), [done, &log](const std::string& failure) {
    if (failure.empty())
      log.info("Remote configuration services initialized successfully.");
    else
      log.error("Remote configuration services failed to initialize: " + failure);
    *done = true;
  });
  return done;
}

engine::Routine RemoteConfigurationSetting::Start() {
  const std::shared_ptr<bool> initialised = InitializeServices();
  while (!*initialised) co_await engine::next_frame();
  try {
    engine::RemoteConfigClient& client = engine().remote_config();
    // Registered before fetch is called, so that even an immediate completion finds the handler in
    // place. The Ref test skips the call once the component is gone.
    client.on_fetch_completed([self = engine::Ref<RemoteConfigurationSetting>(this)](
                                  const engine::RemoteConfigFetchResponse& response) {
      if (self) self->OnRemoteConfigFetched(response);
    });
    client.fetch({}, {});
  } catch (const std::exception& e) {
    engine().log().error(std::string("Remote configuration fetch could not be requested: ") + e.what());
  }
}

void RemoteConfigurationSetting::OnRemoteConfigFetched(const engine::RemoteConfigFetchResponse& response) {
  engine::Log& log = engine().log();
  // The origin only selects a log line; the steps below run for every origin, including one that
  // matches no case.
  switch (response.origin) {
    case engine::kRemoteConfigRemote:
      log.info("Using remote configuration values.");
      break;
    case engine::kRemoteConfigCached:
      log.info("Using cached configuration values.");
      break;
    case engine::kRemoteConfigDefault:
      log.info("Using default configuration values.");
      break;
    default:
      break;
  }
  const engine::RemoteConfigClient& client = engine().remote_config();
  isAd = client.get_bool("adson", false);
  // The stored flag is the inverse of the switch: adson true stores 0, while false, or the
  // fallback used above, stores 1. It is written before mediation->initialize, so the store is
  // already up to date during that call.
  engine().prefs().set_int(PrefKeys::RemoveAds, isAd ? 0 : 1);
  if (MediationHandler* mediation = object().get_component<MediationHandler>()) {
    mediation->initialize(true);
    mediation->InitializeSolarEngine();
  } else {
    log.error(
        "RemoteConfigurationSetting: no MediationHandler on its object; the ad controller is not started");
  }
  // The value comes from the server: a newline in it must not start a line of its own.
  log.info("Fetched value for 'someKey': " + engine::printable(client.get_string("someKey", "defaultValue")));
}
