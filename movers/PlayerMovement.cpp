/*
 * Each frame walks and then falls, both through the character controller. Each of the two steps
 * casts its own ray down: the walk needs ground within reach, the fall needs none.
 */
#include "movers/PlayerMovement.h"

#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/time.h"

namespace tapfall {

void PlayerMovement::describe(ClassBuilder<PlayerMovement>& c) {
    c.field("moveSpeed", &PlayerMovement::moveSpeed);
    c.field("groundCheckDistance", &PlayerMovement::groundCheckDistance);
}
TAPFALL_REGISTER(PlayerMovement)

void PlayerMovement::onStart() {
    controller = object().getComponent<CharacterController>();
    if (!controller)
        log().error("PlayerMovement: the CharacterController component is missing from \"" +
                    object().name() + "\"");
}

void PlayerMovement::onFrame() {
    Move();
    CheckGround();
}

void PlayerMovement::Move() {
    const Vec3 input{this->input().axis("Horizontal"), 0, this->input().axis("Vertical")};
    // The input is turned but not normalised: two full axes of 1 give a length of about 1.41, so a
    // diagonal at moveSpeed 5 asks for about 7.1 units per second.
    const Vec3 direction = transform().rotation().rotate(input);
    if (IsGrounded()) controller->Move(direction * moveSpeed * time().deltaTime);
}

void PlayerMovement::CheckGround() {
    // A steady fall, without acceleration.
    if (!IsGrounded()) controller->Move(Vec3{0, -1, 0} * time().deltaTime * 10);
}

// The ray starts at the object's position, not at its feet, so groundCheckDistance must be longer
// than the gap between them, or a standing character counts as falling.
bool PlayerMovement::IsGrounded() const {
    return game()
        .physics3d()
        .raycast(transform().position(), {0, -1, 0}, groundCheckDistance)
        .has_value();
}

} // namespace tapfall
