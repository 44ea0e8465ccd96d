#include "sandbox/MoveObject.h"

#include "engine/field_codec.h"
#include "engine/time.h"

namespace tapfall {

void MoveObject::describe(ClassBuilder<MoveObject>& c) {
    c.field("moveSpeed", &MoveObject::moveSpeed);
    c.field("moveDirection", &MoveObject::moveDirection);
}
TAPFALL_REGISTER(MoveObject)

void MoveObject::onFrame() {
    const float length = moveDirection.length();
    const Vec3 direction =
        length > 0.00001f
            ? Vec3{moveDirection.x / length, moveDirection.y / length, moveDirection.z / length}
            : Vec3{};
    const Vec3 displacement = direction * moveSpeed * time().deltaTime;
    // In the object's own axes: turned by its world rotation, not scaled by its scale.
    transform().setPosition(transform().position() + transform().rotation().rotate(displacement));
}

} // namespace tapfall
