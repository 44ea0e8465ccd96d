#pragma once
// A steady turn about the object's own vertical axis.

#include "engine/registry.h"

namespace tapfall {

class AutoRotate : public Script {
public:
    float rotationSpeed = 30; // degrees per second

    void onFrame() override;
    static void describe(ClassBuilder<AutoRotate>& c);
};

} // namespace tapfall
