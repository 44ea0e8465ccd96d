#pragma once
// A showing destroyer: every frame, the first collider of another object carrying the tag
// `targetTag` inside its sphere gets a copy of `displayObject` at its position, and the
// destroyer shakes. The tagged object itself is left alone.

#include "engine/assets.h"
#include "engine/math.h"
#include "engine/registry.h"

#include <string>

namespace tapfall {

class HueiMod : public Script {
public:
    const ObjectTemplate* displayObject = nullptr;
    float detectionRange = 1.5f;
    float shakeDuration = 0.2f;
    float shakeMagnitude = 0.1f;
    std::string targetTag = "Displayable";

    void onFrame() override;
    static void describe(ClassBuilder<HueiMod>& c);

private:
    Routine ShowObject(Vec3 position);
    Routine Shake();
};

} // namespace tapfall
