/*
 * Brings the analytics client up and sends events through it. The first frame starts a dependency
 * check, whose callback turns collection on and sets firebaseInitialized, the flag that the event
 * methods test first. A failed check is only logged; another attempt needs a new call, such as
 * initFBWithDelay().
 */
#include "analytics/FirebaseEventHandler.h"

#include <exception>

#include "analytics/Logging.h"
#include "platform/engine/Engine.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/TextEncoding.h"

namespace {
// Names the analytics service takes, in characters: "é" is one, however many bytes it is kept in.
constexpr std::size_t kMaxEventName = 40;
// 40 - 3 = 37 characters are left for the text itself.
constexpr std::size_t kMaxDesignText = kMaxEventName - 3;  // after "FB_"
}  // namespace

void FirebaseEventHandler::describe(engine::ClassBuilder<FirebaseEventHandler>& c) {
  c.state("dependencyStatus", &FirebaseEventHandler::dependencyStatus)
      .state("firebaseInitialized", &FirebaseEventHandler::firebaseInitialized)
      .operation("initFBWithDelay", &FirebaseEventHandler::initFBWithDelay)
      .operation("FetchFireBase", &FirebaseEventHandler::FetchFireBase)
      .operation("initializeFB", &FirebaseEventHandler::initializeFB);
}

void FirebaseEventHandler::on_create() {
  if (!instance) instance = this;
}

// A later instance never took the pointer, so its destruction leaves the first one registered.
void FirebaseEventHandler::on_destroy() {
  if (instance == this) instance = nullptr;  // a static must not outlive the behaviour it names
}

void FirebaseEventHandler::on_first_frame() {
  initializeFB();
}

// The method is invoked by name, so the string must match the operation registered in describe().
void FirebaseEventHandler::initFBWithDelay() {
  invoke("initializeFB", 4);
}

void FirebaseEventHandler::initializeFB() {
  try {
    // The ad controller switches the log off on a player's device; analytics brings it back.
    engine().log().set_enabled(true);
    engine().analytics().check_dependencies(
        [self = engine::Ref<FirebaseEventHandler>(this)](engine::DependencyStatus status) {
          // The result may arrive after the behaviour is gone, hence the engine reference instead
          // of a plain this.
          if (!self) return;
          self->dependencyStatus = status;
          if (status == engine::DependencyStatus::Available) {
            self->InitializeFirebase();
          } else {
            self->engine().log().info(std::string(" QP >>Could not resolve all Firebase dependencies: ") +
                                      std::string(engine::dependency_status_name(status)));
          }
        });
  } catch (const std::exception&) {
    Logging::Log(engine().log(), "E_Firebase_Initialization");
  }
}

void FirebaseEventHandler::InitializeFirebase() {
  engine().log().info("QP >>Enabling data collection Firebase.");
  engine().analytics().set_collection_enabled(true);
  firebaseInitialized = true;
}

// "level 1 done" is sent as "FB_level_1_done". A text over 37 characters is not sent, yet still
// logged.
void FirebaseEventHandler::Analytics_DesignEvent(const std::string& _event) {
  if (!firebaseInitialized) return;
  std::string text = _event;
  for (char& c : text)
    if (c == ' ') c = '_';
  if (engine::utf8_characters(text) <= kMaxDesignText) engine().analytics().log_event("FB_" + text, {});
  engine().log().info("Analytics Design Event : " + text);
}

// World "Ice", level 5 and "_Start" send "FB_IceLevel_5_Start", 19 characters, while the log line
// reads "FB_Ice_Level_5_Start". A name over 40 characters is neither sent nor logged. With
// "_Complete" and a one-digit level, 21 characters remain for the world.
void FirebaseEventHandler::progression(const std::string& world, int level, const char* suffix) {
  if (!firebaseInitialized) return;
  const std::string name = "FB_" + world + "Level_" + std::to_string(level) + suffix;
  if (engine::utf8_characters(name) > kMaxEventName) return;
  engine().analytics().log_event(name, {});
  engine().log().info("FB_" + world + "_Level_" + std::to_string(level) + suffix);
}

void FirebaseEventHandler::Analytics_ProgressionEvent_Start(const std::string& world, int level) {
  progression(world, level, "_Start");
}

void FirebaseEventHandler::Analytics_ProgressionEvent_Complete(const std::string& world, int level) {
  progression(world, level, "_Complete");
}

void FirebaseEventHandler::Analytics_ProgressionEvent_Failed(const std::string& world, int level) {
  progression(world, level, "_Failed");
}
