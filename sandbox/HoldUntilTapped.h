#pragma once
// Holds a sandbox's moving things still until the player sets them off: from the moment the
// scene is built, the scripts on the `held` objects are switched off and their rigid bodies
// made kinematic (they neither fall nor drift); the first click of `button` lets them all go
// as the scene had them, and hides the button's object.

#include "engine/physics3d.h"
#include "engine/registry.h"
#include "engine/ui.h"

#include <vector>

namespace tapfall {

class HoldUntilTapped : public Script {
public:
    Ref<Button> button;
    std::vector<Ref<SceneObject>> held;

    void onCreate() override;
    void onStart() override;
    static void describe(ClassBuilder<HoldUntilTapped>& c);

private:
    void release();

    std::vector<Ref<Script>> paused_;
    std::vector<Ref<Rigidbody>> stilled_;
    bool released_ = false;
};

} // namespace tapfall
