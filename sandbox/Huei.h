#pragma once
// A proximity destroyer: every frame, the first collider of another object inside its sphere
// gets an effect copy at its place and is destroyed a frame later, and the destroyer shakes.

#include "engine/assets.h"
#include "engine/registry.h"

namespace tapfall {

class Huei : public Script {
public:
    const ObjectTemplate* destructionEffect = nullptr;
    float detectionRange = 1.5f;
    float shakeDuration = 0.2f;
    float shakeMagnitude = 0.1f;

    void onFrame() override;
    static void describe(ClassBuilder<Huei>& c);

private:
    Routine DestroyWithEffect(Ref<SceneObject> target);
    Routine Shake();
};

} // namespace tapfall
