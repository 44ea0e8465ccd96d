/*
 * Turns its object a little each frame, by speed times frame length: at 30 degrees per second, a
 * 0.5 s frame turns it 15 degrees.
 */
#include "movers/AutoRotate.h"

#include "engine/field_codec.h"
#include "engine/time.h"

namespace tapfall {

void AutoRotate::describe(ClassBuilder<AutoRotate>& c) {
    c.field("rotationSpeed", &AutoRotate::rotationSpeed);
}
TAPFALL_REGISTER(AutoRotate)

void AutoRotate::onFrame() {
    transform().rotateAbout({0, 1, 0}, rotationSpeed * time().deltaTime);
}

} // namespace tapfall
