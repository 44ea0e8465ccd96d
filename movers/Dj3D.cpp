/*
 * A press records the hop's two ends and sets isMoving; onFrame then hands them to hopStep each
 * frame until it reports the end.
 */
#include "movers/Dj3D.h"

#include "engine/field_codec.h"
#include "engine/time.h"
#include "movers/hop_step.h"

namespace tapfall {

void Dj3D::describe(ClassBuilder<Dj3D>& c) {
    c.field("objectToMove", &Dj3D::objectToMove).required();
    c.field("targetPoint", &Dj3D::targetPoint).required();
    c.field("moveSpeed", &Dj3D::moveSpeed);
    c.field("height", &Dj3D::height);
    c.state("isMoving", &Dj3D::isMoving);
    c.state("startPosition", &Dj3D::startPosition);
    c.state("targetPosition", &Dj3D::targetPosition);
    c.state("timeElapsed", &Dj3D::timeElapsed);
}
TAPFALL_REGISTER(Dj3D)

void Dj3D::onPointerDown() {
    // A press during a hop is ignored, so its ends and elapsed time stay as they were.
    if (isMoving) return;
    startPosition = objectToMove->position();
    const Vec3 target = targetPoint->position();
    // Only x and z come from the target: from height 1 to a target at (4, 5, 6), the hop ends at
    // (4, 1, 6).
    targetPosition = {target.x, startPosition.y, target.z};
    timeElapsed = 0;
    isMoving = true;
}

void Dj3D::onFrame() {
    if (!isMoving) return;
    isMoving = hopStep(*objectToMove, startPosition, targetPosition, timeElapsed, time().deltaTime,
                       moveSpeed, height);
}

} // namespace tapfall
