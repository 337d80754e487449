#pragma once
// The primitive shapes a Renderer draws; scene data names them in lower case.
#include <cstdint>

#include "platform/reflect/EnumNames.h"

namespace engine {

enum class RenderShape : std::int32_t { Box, Sphere, Cylinder, Capsule, Plane, None };

}  // namespace engine

BARBER_ENUM_NAMES(engine::RenderShape, {"box", 0}, {"sphere", 1}, {"cylinder", 2}, {"capsule", 3},
                  {"plane", 4}, {"none", 5});
