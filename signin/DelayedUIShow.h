#pragma once
// The countdown panel: a click on the sign-in button starts (or restarts) a 24-hour countdown,
// shown as hours:minutes:seconds on a label; when it has run out, the target panel is shown
// and the countdown's own object is hidden for good. Until the first click it waits.

#include "engine/registry.h"
#include "engine/ui.h"

#include <string>

namespace tapfall {

class DelayedUIShow : public Script {
public:
    Ref<SceneObject> uiToShow;
    Ref<Button> signInButton;
    Ref<TextLabel> timerText;

    // "HH:MM:SS", each at least two digits: the seconds taken down to whole hours, minutes and
    // seconds in single precision. 86399.5 reads 23:59:59, 360000 reads 100:00:00.
    static std::string FormatRemaining(float seconds);

    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<DelayedUIShow>& c);

private:
    void StartTimer();
    void ShowUI();
    void UpdateTimerText();

    bool uiShown = false;
    static constexpr float delayTime = 86400; // 24 hours; not for the scene data to change
    float timer = 0;
    bool timerStarted = false; // idle until the first click
};

} // namespace tapfall
