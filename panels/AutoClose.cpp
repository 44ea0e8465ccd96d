/*
 * Adds up unscaled frame time while the panel is enabled and deactivates the object once the sum
 * reaches the delay.
 */
#include "panels/AutoClose.h"

#include "engine/field_codec.h"
#include "engine/time.h"

namespace tapfall {

void AutoClose::describe(ClassBuilder<AutoClose>& c) {
    c.field("delay", &AutoClose::delay);
    c.op("Close", &AutoClose::Close);
}
TAPFALL_REGISTER(AutoClose)

void AutoClose::Close() {
    object().setActive(false);
}

void AutoClose::onEnable() {
    // Without this reset a panel shown again would close on its first frame.
    shownFor_ = 0;
}

void AutoClose::onFrame() {
    if (!(delay > 0)) return;
    shownFor_ += time().unscaledDeltaTime;
    if (shownFor_ >= delay) Close();
}

} // namespace tapfall
