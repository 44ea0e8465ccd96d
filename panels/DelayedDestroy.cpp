/*
 * Schedules the destruction of its object once, at start, and leaves the waiting to the engine.
 */
#include "panels/DelayedDestroy.h"

#include "engine/field_codec.h"

namespace tapfall {

void DelayedDestroy::describe(ClassBuilder<DelayedDestroy>& c) {
    c.field("delayTime", &DelayedDestroy::delayTime);
}
TAPFALL_REGISTER(DelayedDestroy)

void DelayedDestroy::onStart() {
    destroy(object(), delayTime);
}

} // namespace tapfall
