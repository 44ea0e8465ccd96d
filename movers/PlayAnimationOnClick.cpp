/*
 * Settles at the start which animation controller to use, then cross-fades it to the named state
 * each time the registered operation runs.
 */
#include "movers/PlayAnimationOnClick.h"

#include "engine/field_codec.h"
#include "engine/log.h"

namespace tapfall {

void PlayAnimationOnClick::describe(ClassBuilder<PlayAnimationOnClick>& c) {
    c.field("animator", &PlayAnimationOnClick::animator);
    c.field("animationName", &PlayAnimationOnClick::animationName);
    c.op("PlayAnimation", &PlayAnimationOnClick::PlayAnimation);
}
TAPFALL_REGISTER(PlayAnimationOnClick)

void PlayAnimationOnClick::onStart() {
    // A controller set in the scene data wins; only an unset one is looked up on this object.
    if (!animator) animator = object().getComponent<AnimationController>();
}

void PlayAnimationOnClick::PlayAnimation() {
    // The lookup may have found nothing, so each call checks again before using it.
    if (!animator) {
        log().error("Animator component is missing!");
        return;
    }
    // A tenth of the state's length, not seconds.
    animator->CrossFade(animationName, 0.1f);
}

} // namespace tapfall
