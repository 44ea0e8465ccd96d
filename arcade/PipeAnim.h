#pragma once
// The pipe's catch animation, on the pipe's first child with its animation controller: while
// playAnim is set, every frame starts a routine that plays "PipeAnim" and, 0.33 seconds of
// game time later, "PipeIdle", and clears the flag.

#include "engine/animation.h"
#include "engine/registry.h"

namespace tapfall {

class PipeAnim : public Script {
public:
    bool playAnim = false; // set by the pipe on a catch, not by the scene data

    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<PipeAnim>& c);

    static constexpr double kLength = 0.33; // seconds

private:
    Routine CatchAnimation();

    Ref<AnimationController> anim;
};

} // namespace tapfall
