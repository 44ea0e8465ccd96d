/*
 * Offers the inherited Switch to the scene data as the operation SwitchUI.
 */
#include "panels/Ate2.h"

namespace tapfall {

void Ate2::describe(ClassBuilder<Ate2>& c) {
    describeLists(c);
    c.op("SwitchUI", &Ate2::SwitchUI);
}
TAPFALL_REGISTER(Ate2)

void Ate2::SwitchUI() {
    Switch();
}

} // namespace tapfall
