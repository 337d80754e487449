#include "gameplay/offme.h"

#include "platform/engine/Engine.h"

void offme::describe(engine::ClassBuilder<offme>& c) {
  c.field("time", &offme::time)
      .field("off", &offme::off)
      .field("destory", &offme::destory)
      .operation("check", &offme::check);
}

void offme::on_enable() {
  invoke("check", time);
}

// A check scheduled before the object was switched off must never run.
void offme::on_disable() {
  cancel_invokes();
}

void offme::check() {
  if (off) object().set_active(false);
  if (destory) engine().destroy(object());
}
