#include "movers/AutoRotate.h"

namespace tapfall {

void AutoRotate::describe(ClassBuilder<AutoRotate>& c) {
    c.field("rotationSpeed", &AutoRotate::rotationSpeed);
}
TAPFALL_REGISTER(AutoRotate)

void AutoRotate::onFrame() {
    transform().rotateAbout({0, 1, 0}, rotationSpeed * time().deltaTime);
}

} // namespace tapfall
