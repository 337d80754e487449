#pragma once
// Starts the analytics client on the first frame (the dependency check, then
// data collection on) and sends the design and level-progression events in
// their fixed name formats once it is ready. Before that every event
// operation does nothing at all.
#include <cstdint>
#include <string>

#include "platform/object/ClassBuilder.h"
#include "platform/object/Component.h"
#include "platform/services/AnalyticsClient.h"

class FirebaseEventHandler : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<FirebaseEventHandler>& c);

  /// The first instance created (while it lives).
  static inline FirebaseEventHandler* instance = nullptr;

  /// The last result of the client's dependency check; 7 (unavailable, other) until one completes.
  engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;
  /// True once data collection is on; gates every event operation.
  bool firebaseInitialized = false;

  void on_create() override;
  void on_first_frame() override;
  void on_destroy() override;

  /// Runs the dependency check again 4 seconds later.
  void initFBWithDelay();
  /// Does nothing.
  void FetchFireBase() {}
  /// Spaces become "_"; sent as "FB_" + text when that is at most 40 characters; always logged.
  void Analytics_DesignEvent(const std::string& _event);
  void Analytics_ProgressionEvent_Start(const std::string& world, int level);
  void Analytics_ProgressionEvent_Complete(const std::string& world, int level);
  void Analytics_ProgressionEvent_Failed(const std::string& world, int level);

 private:
  void initializeFB();
  void InitializeFirebase();
  void progression(const std::string& world, int level, const char* suffix);
};
