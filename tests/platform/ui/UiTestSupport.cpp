/*
 * Registers the call recorder and builds wirings by looking an operation up by name.
 */
#include "UiTestSupport.h"

namespace engine::ui_test {

BARBER_REGISTER(CallRecorder);

Wiring wire(CallRecorder& recorder, const std::string& operation, int argument) {
  return Wiring{Ref<Component>(&recorder), recorder.description().operation(operation), argument};
}

}  // namespace engine::ui_test
