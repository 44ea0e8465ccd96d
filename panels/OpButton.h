#pragma once
// Shows one object when its button is pressed; none set, it does nothing.

#include "engine/registry.h"

namespace tapfall {

class OpButton : public Script {
public:
    Ref<SceneObject> OpUI;

    void SwitchUI();

    static void describe(ClassBuilder<OpButton>& c);
};

} // namespace tapfall
