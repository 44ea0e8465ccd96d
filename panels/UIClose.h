#pragma once
// Hides one object when its button is pressed; none set, it does nothing.

#include "engine/registry.h"

namespace tapfall {

class UIClose : public Script {
public:
    Ref<SceneObject> UIClose2;

    void CloseUIElement();

    static void describe(ClassBuilder<UIClose>& c);
};

} // namespace tapfall
