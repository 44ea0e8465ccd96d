/*
 * Runs one width-against-height test at start and on every frame, keeping no state between; a
 * square screen counts as upright.
 */
#include "panels/TurnUpright.h"

#include "engine/field_codec.h"
#include "engine/input.h"

namespace tapfall {

void TurnUpright::describe(ClassBuilder<TurnUpright>& c) {
    c.field("overlay", &TurnUpright::overlay);
}
TAPFALL_REGISTER(TurnUpright)

void TurnUpright::onStart() {
    onFrame();
}

void TurnUpright::onFrame() {
    showExactly({overlay}, input().screenWidth() > input().screenHeight());
}

} // namespace tapfall
