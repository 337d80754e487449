// The whole of FarPartner, in a unit of its own, so that the reference tests see only its name.
#include "FarPartner.h"

#include "platform/object/ClassBuilder.h"

namespace engine::far_test {

/// A component nothing but this unit knows the shape of.
class FarPartner : public Component {
 public:
  static void describe(ClassBuilder<FarPartner>&) {}
};
BARBER_REGISTER(FarPartner);

}  // namespace engine::far_test

BARBER_REFERABLE_DEFINITION(engine::far_test::FarPartner);
