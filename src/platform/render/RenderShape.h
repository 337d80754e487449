#pragma once
// The primitive shapes a Renderer draws; scene data names them in lower case.
#include <cstdint>

#include "platform/reflect/EnumNames.h"

namespace engine {

BARBER_ENUM_NAMED(RenderShape, (Box, "box"), (Sphere, "sphere"), (Cylinder, "cylinder"), (Capsule, "capsule"),
                  (Plane, "plane"), (None, "none"));

}  // namespace engine
