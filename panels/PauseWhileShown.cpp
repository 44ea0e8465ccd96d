/*
 * Sets the shared time scale from the object's enable and disable callbacks.
 */
#include "panels/PauseWhileShown.h"

#include "engine/time.h"

namespace tapfall {

TAPFALL_REGISTER(PauseWhileShown)

void PauseWhileShown::onEnable() {
    time().timeScale = 0;
}

void PauseWhileShown::onDisable() {
    // Resumes at 1, not at whatever scale held before the pause.
    time().timeScale = 1;
}

} // namespace tapfall
