#pragma once
// A quiet proximity destroyer: every frame, the first collider of another object inside its
// sphere gets an effect copy at its place and is destroyed a frame later. It does not shake.

#include "engine/assets.h"
#include "engine/registry.h"

namespace tapfall {

class XiaoHuei : public Script {
public:
    const ObjectTemplate* destructionEffect = nullptr;
    float detectionRange = 1.5f;

    void onFrame() override;
    static void describe(ClassBuilder<XiaoHuei>& c);

private:
    Routine DestroyWithEffect(Ref<SceneObject> target);
};

} // namespace tapfall
