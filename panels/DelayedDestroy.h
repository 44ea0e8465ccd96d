#pragma once
// Destroys its own object, with everything on it, `delayTime` seconds after it starts: an
// effect or other copy that looks after its own lifetime.

#include "engine/registry.h"

namespace tapfall {

class DelayedDestroy : public Script {
public:
    float delayTime = 5;

    void onStart() override;
    static void describe(ClassBuilder<DelayedDestroy>& c);
};

} // namespace tapfall
