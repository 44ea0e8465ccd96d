#pragma once
// Hides a list of objects when its button is pressed.

#include "engine/engine.h"

#include <vector>

namespace tapfall {

class CloseUI : public Script {
public:
    std::vector<Ref<SceneObject>> uiElementsToClose;

    void CloseUIElements();

    static void describe(ClassBuilder<CloseUI>& c);
};

} // namespace tapfall
