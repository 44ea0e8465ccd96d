#pragma once
// At every contact or trigger entry of its collider: hides one object and shows another, with
// a log line for each, also when they are already so.

#include "engine/registry.h"

namespace tapfall {

class HideAndShowOnCollision : public Script {
public:
    Ref<SceneObject> objectToHide; // optional
    Ref<SceneObject> objectToShow; // optional

    void onContact(SceneObject& other) override;
    void onTriggerEnter(SceneObject& other) override;
    static void describe(ClassBuilder<HideAndShowOnCollision>& c);

private:
    void HideAndShow();
};

} // namespace tapfall
