#pragma once
// A button that loads the current scene again from its scene data.

#include "engine/registry.h"
#include "engine/ui.h"

namespace tapfall {

class ReloadSceneButton : public Script {
public:
    Ref<Button> reloadButton;

    void ReloadCurrentScene();

    void onStart() override;
    static void describe(ClassBuilder<ReloadSceneButton>& c);
};

} // namespace tapfall
