/*
 * Starts a routine that waits for the configured delay and then deactivates the object the script
 * sits on.
 */
#include "panels/DelayedHide.h"

#include "engine/field_codec.h"

namespace tapfall {

void DelayedHide::describe(ClassBuilder<DelayedHide>& c) {
    c.field("delayTime", &DelayedHide::delayTime);
}
TAPFALL_REGISTER(DelayedHide)

void DelayedHide::onStart() {
    startRoutine(HideAfterDelay());
}

Routine DelayedHide::HideAfterDelay() {
    co_await seconds(delayTime);
    object().setActive(false);
}

} // namespace tapfall
