#pragma once
// A button's operation that cross-fades an animation controller to a named state.

#include "engine/animation.h"
#include "engine/registry.h"

namespace tapfall {

class PlayAnimationOnClick : public Script {
public:
    Ref<AnimationController> animator; // none: the one on this object, if any
    std::string animationName;

    void onStart() override;
    void PlayAnimation();
    static void describe(ClassBuilder<PlayAnimationOnClick>& c);
};

} // namespace tapfall
