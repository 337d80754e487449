#pragma once
// A component class that the reference tests know only by name: its whole class lives in FarPartner.cpp,
// as a game system's lives in its own unit while its partners see Partners.h alone.
#include "platform/object/FieldTypes.h"

namespace engine::far_test {
class FarPartner;
}  // namespace engine::far_test

BARBER_REFERABLE(engine::far_test::FarPartner);
