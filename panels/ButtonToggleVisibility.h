#pragma once
// Each click of its button toggles one object, and shows a second one exactly while the first
// is hidden. It counts its own clicks rather than looking at the objects: the first click
// always hides the target.

#include "engine/registry.h"
#include "engine/ui.h"

namespace tapfall {

class ButtonToggleVisibility : public Script {
public:
    Ref<SceneObject> targetObject;
    Ref<SceneObject> newObject; // optional
    Ref<Button> toggleButton;

    void ToggleVisibility();

    void onStart() override;
    static void describe(ClassBuilder<ButtonToggleVisibility>& c);

private:
    bool isVisible = true;
};

} // namespace tapfall
