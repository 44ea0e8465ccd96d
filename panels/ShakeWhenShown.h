#pragma once
// A refusal the player feels: each time its element is shown it shakes from side to side by
// up to `distance` canvas units, dying away over `seconds` of real time (so it shakes over a
// paused game too), and then rests exactly where it was laid out.

#include "engine/registry.h"
#include "engine/ui_rect.h"

namespace tapfall {

class ShakeWhenShown : public Script {
public:
    float distance = 24;
    float seconds = 0.4f;

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    static void describe(ClassBuilder<ShakeWhenShown>& c);

private:
    void place(float offset);

    UiRect rest_;
    float elapsed_ = -1; // below 0: not shaking
};

} // namespace tapfall
