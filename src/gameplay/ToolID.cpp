/*
 * Registers the three pick indices as fields and the grab flag as state.
 */
#include "gameplay/ToolID.h"

void ToolID::describe(engine::ClassBuilder<ToolID>& c) {
  c.field("toolid", &ToolID::toolid)
      .field("animalfaceid", &ToolID::animalfaceid)
      .field("glassesid", &ToolID::glassesid)
      .state("animalgrab", &ToolID::animalgrab);
}
