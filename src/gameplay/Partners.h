#pragma once
// The game's systems that behaviours find as partners, declared so that a behaviour can describe and find a
// reference to one without including its header. Every header of these classes includes this one, so that
// a unit seeing a whole class and a unit seeing only its name agree on its reference type.
#include "platform/object/FieldTypes.h"

class ClientSystem;
class MissionManager;
class RayCastSystem;
class ShaveSystem;
class SoundSystem;

BARBER_REFERABLE(ClientSystem);
BARBER_REFERABLE(MissionManager);
BARBER_REFERABLE(RayCastSystem);
BARBER_REFERABLE(ShaveSystem);
BARBER_REFERABLE(SoundSystem);
