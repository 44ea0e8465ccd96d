/*
 * onStart finds the animator, records the start position and ties the button to
 * OnJumpButtonPressed. A press triggers the animation and sets isJumping; while that is set,
 * onFrame moves the object forward and tests its height, and at the peak puts it back and allows
 * the next jump. The animator's IsGrounded flag is kept as the opposite of isJumping from the
 * first press on.
 */
#include "movers/PlayerController3D_SimpleJump.h"

#include "engine/field_codec.h"
#include "engine/log.h"
#include "engine/time.h"

namespace tapfall {

void PlayerController3D_SimpleJump::describe(ClassBuilder<PlayerController3D_SimpleJump>& c) {
    c.field("jumpButton", &PlayerController3D_SimpleJump::jumpButton).required();
    c.field("jumpHeight", &PlayerController3D_SimpleJump::jumpHeight);
    c.field("forwardSpeed", &PlayerController3D_SimpleJump::forwardSpeed);
    c.op("OnJumpButtonPressed", &PlayerController3D_SimpleJump::OnJumpButtonPressed);
    c.state("isJumping", &PlayerController3D_SimpleJump::isJumping);
    c.state("startPosition", &PlayerController3D_SimpleJump::startPosition);
}
TAPFALL_REGISTER(PlayerController3D_SimpleJump)

void PlayerController3D_SimpleJump::onStart() {
    animator = object().getComponent<AnimationController>();
    if (!animator) {
        log().error("PlayerController3D_SimpleJump: the AnimationController component is "
                    "missing from \"" +
                    object().name() + "\"");
        // With no animator the button gets no listener and isJumping stays false, so onFrame does
        // nothing.
        return;
    }
    startPosition = transform().position();
    if (jumpButton)
        jumpButton->addListener(*this, [this] { OnJumpButtonPressed(); });
    else
        log().error("PlayerController3D_SimpleJump on \"" + object().name() +
                    "\": the jump button has not been assigned in the scene data");
}

void PlayerController3D_SimpleJump::OnJumpButtonPressed() {
    // Needed although onStart checks too, because scene data can call this operation without the
    // button's listener.
    if (!animator) {
        log().error("Animator component is missing.");
        return;
    }
    // One jump at a time: further presses only log a warning until onFrame clears the flag.
    if (isJumping) {
        log().warning("Character is already jumping.");
        return;
    }
    animator->SetTrigger("Jump");
    isJumping = true;
    animator->SetBool("IsGrounded", false);
}

void PlayerController3D_SimpleJump::onFrame() {
    if (!isJumping) return;
    // Forward is the world's z axis, whichever way the object faces: a speed of 5 over a frame of
    // 0.02 seconds adds 0.1 to z.
    transform().setPosition(transform().position() +
                            Vec3{0, 0, 1} * forwardSpeed * time().deltaTime);
    // Measured from the recorded start: with a start height of 1 and a jumpHeight of 2, the jump
    // ends at height 3 or above.
    if (transform().position().y >= startPosition.y + jumpHeight) {
        // Back where the script started, not where this jump began.
        transform().setPosition(startPosition);
        isJumping = false;
        animator->SetBool("IsGrounded", true);
    } else {
        animator->SetBool("IsGrounded", false);
    }
}

} // namespace tapfall
