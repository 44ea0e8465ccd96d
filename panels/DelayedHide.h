#pragma once
// Hides its own object `delayTime` seconds after it starts, once.

#include "engine/registry.h"

namespace tapfall {

class DelayedHide : public Script {
public:
    float delayTime = 2;

    void onStart() override;
    static void describe(ClassBuilder<DelayedHide>& c);

private:
    Routine HideAfterDelay();
};

} // namespace tapfall
