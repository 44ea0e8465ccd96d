#include "movers/AutoRotate.h"

namespace tapfall {

void AutoRotate::describe(ClassBuilder<AutoRotate>& c) {
    c.field("rotationSpeed", &AutoRotate::rotationSpeed);
}
TAPFALL_REGISTER(AutoRotate)

void AutoRotate::onFrame() {
    // In local space: the turn comes after the object's own rotation.
    transform().setLocalRotation(transform().localRotation() *
                                 Quat::fromEuler({0, rotationSpeed * time().deltaTime, 0}));
}

} // namespace tapfall
