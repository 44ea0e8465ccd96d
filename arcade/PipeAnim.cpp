#include "arcade/PipeAnim.h"

namespace tapfall {

void PipeAnim::describe(ClassBuilder<PipeAnim>&) {}
TAPFALL_REGISTER(PipeAnim)

void PipeAnim::onStart() {
    anim = object().getComponent<AnimationController>();
}

void PipeAnim::onFrame() {
    // The flag stays set until a routine clears it, so each frame of that time starts one.
    if (playAnim) startRoutine(CatchAnimation());
}

Routine PipeAnim::CatchAnimation() {
    anim->Play("PipeAnim");
    co_await seconds(kLength);
    anim->Play("PipeIdle");
    playAnim = false;
}

} // namespace tapfall
