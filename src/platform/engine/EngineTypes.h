#pragma once
// Every component class of the engine, registered by name in one list, so that what a scene file may
// name is visible here and no class depends on the linker keeping the file it is described in.
namespace engine {

/// Registers the engine's classes; later calls do nothing.
void register_engine_types();

}  // namespace engine
