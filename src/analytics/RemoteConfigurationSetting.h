#pragma once
// Once per app start: initialises the remote-configuration services, fetches
// the configuration, and when the fetch completes writes the ad-free flag
// ("RemoveAds") from the remote "adson" switch and starts the ad controller and
// the attribution service on the same object. Sits beside MediationHandler on
// the first-launch scene's object that survives scene loads.
#include <memory>

#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"
#include "platform/services/RemoteConfigClient.h"
#include "platform/time/Routine.h"

class RemoteConfigurationSetting : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<RemoteConfigurationSetting>& c);

  /// The live instance.
  static RemoteConfigurationSetting* instance() { return instance_; }

  /// The remote "adson" switch of the last completed fetch.
  bool isAd = false;

  void on_create() override;
  void on_first_frame() override;
  void on_destroy() override;

  /// The completion handler of every fetch.
  void OnRemoteConfigFetched(const engine::RemoteConfigFetchResponse& response);

  /// The keys read from the configuration, with their types.
  static const engine::RemoteConfigKeys& keys();

 private:
  engine::Routine Start();
  /// Starts the service layer's initialisation; the flag turns true (on the main thread) once it has
  /// finished or failed and its line is written. It never fails: a failure is only logged.
  std::shared_ptr<bool> InitializeServices();

  static inline RemoteConfigurationSetting* instance_ = nullptr;
};
