// Test programs of the engine alone: its classes are registered before any test runs, as the
// program's main would.
#include "platform/engine/EngineTypes.h"

namespace {
[[maybe_unused]] const bool registered = (engine::register_engine_types(), true);
}  // namespace
