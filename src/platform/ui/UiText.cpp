#include "platform/ui/UiText.h"

namespace engine {

BARBER_REGISTER(UiText);

}  // namespace engine
