#pragma once
// The delayed panel: shown `delayTime` seconds after the script starts, and at once when the
// shared flag "签到" says the sign-in panels are on. Showing it after the wait sets the flag;
// HideUI hides it and clears the flag, for this script and for every Ate3.

#include "engine/registry.h"

namespace tapfall {

class ShowUIAfterDelay : public Script {
public:
    Ref<SceneObject> uiElementToShow;
    float delayTime = 86400;

    void HideUI();

    void onStart() override;
    static void describe(ClassBuilder<ShowUIAfterDelay>& c);

private:
    Routine ShowUIWithDelay();
    void LoadUIState();

    static constexpr const char* uiStateKey = "签到";
    bool uiShown = false; // shown by this script and not hidden by it since
};

} // namespace tapfall
