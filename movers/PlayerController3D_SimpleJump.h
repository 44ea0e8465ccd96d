#pragma once
// A jump button for a character: each jump drifts it forward along the world's z axis until
// something else (its jump animation) has raised it jumpHeight above where the script
// started; then it is put back at that starting place, on the ground.

#include "engine/animation.h"
#include "engine/math.h"
#include "engine/registry.h"
#include "engine/ui.h"

namespace tapfall {

class PlayerController3D_SimpleJump : public Script {
public:
    Ref<Button> jumpButton;
    float jumpHeight = 2;   // rise above the start that ends a jump
    float forwardSpeed = 2; // units per second during a jump

    void onStart() override;
    void onFrame() override;
    void OnJumpButtonPressed();
    static void describe(ClassBuilder<PlayerController3D_SimpleJump>& c);

private:
    Ref<AnimationController> animator;
    bool isJumping = false;
    Vec3 startPosition;
};

} // namespace tapfall
