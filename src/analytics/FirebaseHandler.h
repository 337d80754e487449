#pragma once
// Starts the analytics client 4 seconds after its first frame (the dependency
// check, when the device is online, then data collection on) and runs the
// internet check: a plain HTTP GET of the internet-check address
// ("internet_check_url" in the settings), whose result lands in NetworkService.
#include <functional>
#include <string>

#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"
#include "platform/time/Routine.h"

class FirebaseHandler : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<FirebaseHandler>& c);

  /// The last instance created (while it lives).
  static inline FirebaseHandler* instance = nullptr;

  /// The result of the last completed internet check.
  bool NetworkService = false;

  void on_create() override;
  void on_first_frame() override;
  void on_destroy() override;

  void FireBaseInit();
  /// Starts an internet check and returns the result of the previous one (false before any).
  bool CheckInternet();
  /// Sends the event `s` unchanged, then logs "fb_" + `s`.
  void LogEvent(const std::string& s);

 private:
  engine::Routine CheckInternetConnection(std::function<void(bool)> action);
};
