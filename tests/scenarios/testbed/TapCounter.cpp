/*
 * Counts and logs each tap on its object, with the total published as state.
 */
#include "TapCounter.h"

#include "platform/engine/Engine.h"

void TapCounter::describe(engine::ClassBuilder<TapCounter>& c) {
  c.state("taps", &TapCounter::taps);
}

BARBER_REGISTER(TapCounter);

void TapCounter::on_tap() {
  ++taps;
  engine().log().info("tapped " + object().name());
}
