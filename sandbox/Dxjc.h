#pragma once
// A presence watcher: shows `uiElement` exactly while every watched object is active in the
// scene, checked on every frame; hides it when it starts.

#include "engine/registry.h"

#include <vector>

namespace tapfall {

class Dxjc : public Script {
public:
    std::vector<Ref<SceneObject>> objectsToCheck;
    Ref<SceneObject> uiElement;

    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<Dxjc>& c);
};

} // namespace tapfall
