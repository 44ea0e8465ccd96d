#pragma once
// A UI element seen to go: once `cue` is shown (a "removing…" panel, say) it shrinks to
// nothing and fades out over `seconds` of game time, its own panel and the panels and labels
// of its children with it, and then stays so. Whatever removes the element does so as before;
// this only lets the player watch it happen.

#include "engine/registry.h"

namespace tapfall {

class ShrinkAway : public Script {
public:
    Ref<SceneObject> cue; // required
    float seconds = 2;

    void onFrame() override;
    static void describe(ClassBuilder<ShrinkAway>& c);

private:
    void fade(SceneObject& o, float step) const;

    bool going_ = false;
    float gone_ = 0;
};

} // namespace tapfall
