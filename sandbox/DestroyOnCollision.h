#pragma once
// A contact destroyer: when a collider enters its trigger volume, the object shows an effect,
// stops being drawn, waits, reports its kind to the tally and destroys itself.

#include "engine/assets.h"
#include "engine/registry.h"

#include <string>

namespace tapfall {

class DestroyOnCollision : public Script {
public:
    const ObjectTemplate* destructionEffect = nullptr;
    float delayBeforeDestroy = 2;
    std::string objectId; // "1" or "2" is counted; anything else is not

    void onTriggerEnter(SceneObject& other) override;
    static void describe(ClassBuilder<DestroyOnCollision>& c);

private:
    Routine DestroyAfterEffect();
};

} // namespace tapfall
