#pragma once
// A steady turn about the object's own vertical axis.

#include "engine/math.h"
#include "engine/registry.h"

#include <limits>

namespace tapfall {

class AutoRotate : public Script {
public:
    float rotationSpeed = 30; // degrees per second

    void onFrame() override;
    static void describe(ClassBuilder<AutoRotate>& c);

private:
    // The last frame's turn and its rotation: at a steady frame rate every frame turns by the
    // same angle, and its sine and cosine are not worked out again (in the browser, where
    // they are two calls into the C library, they were most of the frame's cost).
    float turnDegrees_ = std::numeric_limits<float>::quiet_NaN();
    Quat turn_;
};

} // namespace tapfall
