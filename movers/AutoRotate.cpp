#include "movers/AutoRotate.h"

#include "engine/field_codec.h"
#include "engine/time.h"

#include <cmath>

namespace tapfall {

void AutoRotate::describe(ClassBuilder<AutoRotate>& c) {
    c.field("rotationSpeed", &AutoRotate::rotationSpeed);
}
TAPFALL_REGISTER(AutoRotate)

void AutoRotate::onFrame() {
    const float degrees = rotationSpeed * time().deltaTime;
    // -0 and 0 are equal but give quaternions that differ in sign, so the sign is compared too.
    if (degrees != turnDegrees_ || std::signbit(degrees) != std::signbit(turnDegrees_)) {
        turnDegrees_ = degrees;
        turn_ = Quat::axisAngle({0, 1, 0}, degrees);
    }
    transform().setLocalRotation(transform().localRotation() * turn_);
}

} // namespace tapfall
