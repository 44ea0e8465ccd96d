/*
 * onStart copies countdownTime into currentTime and starts a routine that does the rest: it writes
 * the label, waits a second, takes one off, and loads the target scene once nothing is left.
 */
#include "flow/CountdownTimer.h"

#include "engine/field_codec.h"
#include "engine/scene_manager.h"

#include <cmath>
#include <cstdio>

namespace tapfall {

void CountdownTimer::describe(ClassBuilder<CountdownTimer>& c) {
    c.field("countdownTime", &CountdownTimer::countdownTime);
    c.field("targetSceneName", &CountdownTimer::targetSceneName).namesScene();
    c.field("countdownText", &CountdownTimer::countdownText);
    c.state("currentTime", &CountdownTimer::currentTime);
}
TAPFALL_REGISTER(CountdownTimer)

void CountdownTimer::onStart() {
    currentTime = countdownTime;
    startRoutine(Countdown());
}

Routine CountdownTimer::Countdown() {
    // A countdownTime of zero or less skips the loop, so the scene is loaded without the label
    // being written.
    while (currentTime > 0) {
        if (TextLabel* label = countdownText.get()) {
            // Any float prints as its whole digits, however large.
            char digits[64];
            // Rounding up keeps a part second visible: 2.5 shows 3s, 2s, 1s and ends after three
            // waits.
            std::snprintf(digits, sizeof digits, "%.0f", std::ceil(currentTime));
            label->text = std::string(digits) + "s";
        }
        co_await seconds(1);
        currentTime -= 1;
    }
    scenes().loadScene(targetSceneName);
}

} // namespace tapfall
