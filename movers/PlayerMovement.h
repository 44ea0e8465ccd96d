#pragma once
// Walks a character on the ground with the "Horizontal" and "Vertical" input axes, in its own
// axes, through its character mover; off the ground it falls at a steady 10 units a second
// and does not walk.

#include "engine/physics3d.h"
#include "engine/registry.h"

namespace tapfall {

class PlayerMovement : public Script {
public:
    float moveSpeed = 5;              // units per second at full input
    float groundCheckDistance = 1.1f; // length of the ground probe below the object

    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<PlayerMovement>& c);

private:
    void Move();
    void CheckGround();
    bool IsGrounded() const;

    Ref<CharacterController> controller;
};

} // namespace tapfall
