#include "platform/render/Mirror.h"

namespace engine {

BARBER_REGISTER(Mirror);

}  // namespace engine
