/*
 * Stores the starting position and compares heights each frame: from y 1 with fallDistance 4, the
 * object returns once y is below -3.
 */
#include "movers/ReturnWhenFallen.h"

#include "engine/field_codec.h"

namespace tapfall {

void ReturnWhenFallen::describe(ClassBuilder<ReturnWhenFallen>& c) {
    c.field("fallDistance", &ReturnWhenFallen::fallDistance);
}
TAPFALL_REGISTER(ReturnWhenFallen)

void ReturnWhenFallen::onStart() {
    start_ = object().position();
}

void ReturnWhenFallen::onFrame() {
    if (object().position().y < start_.y - fallDistance) object().setPosition(start_);
}

} // namespace tapfall
