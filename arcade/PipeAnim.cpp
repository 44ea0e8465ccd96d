#include "arcade/PipeAnim.h"

#include "engine/field_codec.h"

namespace tapfall {

void PipeAnim::describe(ClassBuilder<PipeAnim>& c) {
    c.state("playAnim", &PipeAnim::playAnim);
}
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
