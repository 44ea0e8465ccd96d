/*
 * onStart ties the button to StartMoving, which records the hop's ends and sets isMoving; onFrame
 * advances the hop through hopStep until that returns false. StartMoving is also an operation that
 * scene data can call directly.
 */
#include "movers/MoveObjectUi.h"

#include "engine/field_codec.h"
#include "engine/time.h"
#include "movers/hop_step.h"

namespace tapfall {

void MoveObjectUi::describe(ClassBuilder<MoveObjectUi>& c) {
    c.field("objectToMove", &MoveObjectUi::objectToMove).required();
    c.field("targetPoint", &MoveObjectUi::targetPoint).required();
    c.field("moveButton", &MoveObjectUi::moveButton).required();
    c.field("moveSpeed", &MoveObjectUi::moveSpeed);
    c.op("StartMoving", &MoveObjectUi::StartMoving);
    c.state("isMoving", &MoveObjectUi::isMoving);
    c.state("startPosition", &MoveObjectUi::startPosition);
    c.state("targetPosition", &MoveObjectUi::targetPosition);
    c.state("timeElapsed", &MoveObjectUi::timeElapsed);
    c.state("height", &MoveObjectUi::height);
}
TAPFALL_REGISTER(MoveObjectUi)

void MoveObjectUi::onStart() {
    moveButton->addListener(*this, [this] { StartMoving(); });
}

void MoveObjectUi::StartMoving() {
    startPosition = objectToMove->position();
    // The target's own height is kept, and the position is read once: a target that moves during
    // the hop does not change where it ends.
    targetPosition = targetPoint->position();
    // Without this reset, a click in the middle of a hop would start the new one with the old
    // one's elapsed time.
    timeElapsed = 0;
    isMoving = true;
}

void MoveObjectUi::onFrame() {
    // isMoving is false until the first click, so hopStep never sees ends that were not recorded.
    if (!isMoving) return;
    isMoving = hopStep(*objectToMove, startPosition, targetPosition, timeElapsed, time().deltaTime,
                       moveSpeed, height);
}

} // namespace tapfall
