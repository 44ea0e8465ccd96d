#pragma once
// Shows a list of objects when its button is pressed.

#include "engine/registry.h"

#include <vector>

namespace tapfall {

class ButtonClickHandler : public Script {
public:
    std::vector<Ref<SceneObject>> newUIObjects;

    void SwitchUI();

    static void describe(ClassBuilder<ButtonClickHandler>& c);
};

} // namespace tapfall
