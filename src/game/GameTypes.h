#pragma once
// Every component class of the game (gameplay, menus, ads, analytics) in one list, registered with
// the engine's at start, so that what the game's scenes may name is visible here and no class depends
// on the linker keeping the file it is described in.

/// Registers the engine's classes and then the game's; later calls do nothing.
void register_game_types();
