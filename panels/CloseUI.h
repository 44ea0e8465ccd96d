#pragma once
// Hides a list of objects when its button is pressed.

#include "engine/registry.h"

#include <vector>

namespace tapfall {

class CloseUI : public Script {
public:
    std::vector<Ref<SceneObject>> uiElementsToClose;

    void CloseUIElements();

    static void describe(ClassBuilder<CloseUI>& c);
};

} // namespace tapfall
