#include "gameplay/EventChannel.h"

void EventChannel::subscribe(engine::Component& listener, Handler handler) {
  for (Subscriber& s : subscribers_) {
    if (s.listener == &listener) {
      s.handler = handler;
      return;
    }
  }
  subscribers_.push_back({&listener, handler});
}

void EventChannel::raise(GameEvent event) const {
  // By index: a handler may subscribe another listener, which moves the list.
  for (std::size_t i = 0; i < subscribers_.size(); ++i)
    if (engine::Component* listener = subscribers_[i].listener.get())
      subscribers_[i].handler(*listener, event);
}
