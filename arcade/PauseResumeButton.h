#pragma once
// The arcade pause: its button stops game time under a blackout panel; any of the continue
// buttons lets it run again at the normal rate.

#include "engine/registry.h"
#include "engine/ui.h"

#include <vector>

namespace tapfall {

class PauseResumeButton : public Script {
public:
    Ref<Button> pauseButton;
    Ref<SceneObject> blackoutPanel;
    std::vector<Ref<Button>> continueButtons;

    void onStart() override;
    static void describe(ClassBuilder<PauseResumeButton>& c);

private:
    void PauseGame();
    void ResumeGame();

    bool isPaused = false;
};

} // namespace tapfall
