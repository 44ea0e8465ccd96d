#pragma once
// Shows an object while colliders pass through its trigger volume: shown when one enters,
// hidden when one leaves, whether or not others are still inside.

#include "engine/registry.h"

namespace tapfall {

class TriggerShowObject : public Script {
public:
    Ref<SceneObject> objectToShow; // optional

    void onTriggerEnter(SceneObject& other) override;
    void onTriggerExit(SceneObject& other) override;
    static void describe(ClassBuilder<TriggerShowObject>& c);
};

} // namespace tapfall
