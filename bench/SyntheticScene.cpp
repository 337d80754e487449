#include "SyntheticScene.h"

namespace bench {
BARBER_REGISTER(BenchBehaviour);
}  // namespace bench
