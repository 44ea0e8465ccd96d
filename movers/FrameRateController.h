#pragma once
// Asks the platform for 120 frames per second when its scene starts; a button may ask for
// another rate.

#include "engine/registry.h"

namespace tapfall {

class FrameRateController : public Script {
public:
    void onStart() override;
    void SetFrameRate(int frameRate);
    static void describe(ClassBuilder<FrameRateController>& c);
};

} // namespace tapfall
