#pragma once
// The shop's events: the behaviours that play the shop say what happened, and
// whoever cares (the tutorial and the mission table, MissionManager) hears it
// at once, in the same call, so the one who tells needs no word of who listens.
// ShaveSystem owns the scene's channel; every teller reaches it there.
#include <vector>

#include "platform/object/Component.h"

/// What happened in the shop.
enum class GameEvent {
  CustomerSeated,    // a customer sat down on the chair
  AimedAtItem,       // the aim meets a stand item (every such frame)
  ToolPicked,        // a stand item went into the hand
  ToolUsed,          // the Use control ran
  TaskDone,          // the task bar filled
  FinishChecked,     // the mission completion check ran
  CompletePanelDue,  // the completion's delay ran out
};

class EventChannel {
 public:
  /// Called with the listener it was subscribed with.
  using Handler = void (*)(engine::Component& listener, GameEvent event);

  /// Adds a listener, or gives it the new handler when it listens already.
  void subscribe(engine::Component& listener, Handler handler);
  /// Tells every listener that still exists, enabled or not, in the order they subscribed.
  void raise(GameEvent event) const;

 private:
  struct Subscriber {
    engine::Ref<engine::Component> listener;  // empties when the listener is destroyed
    Handler handler;
  };
  std::vector<Subscriber> subscribers_;
};
