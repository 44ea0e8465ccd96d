#include "movers/SkyboxSwitcher.h"

#include "engine/errors.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/time.h"

namespace tapfall {

void SkyboxSwitcher::describe(ClassBuilder<SkyboxSwitcher>& c) {
    c.field("skyboxes", &SkyboxSwitcher::skyboxes);
    c.field("switchInterval", &SkyboxSwitcher::switchInterval);
    c.field("transitionDuration", &SkyboxSwitcher::transitionDuration);
    c.state("currentSkyboxIndex", &SkyboxSwitcher::currentSkyboxIndex);
    c.state("isTransitioning", &SkyboxSwitcher::isTransitioning);
}
TAPFALL_REGISTER(SkyboxSwitcher)

SkyMaterial& SkyboxSwitcher::skybox(int index) {
    SkyMaterial* sky = at(skyboxes, index);
    if (!sky)
        throw MissingReferenceError("skyboxes[" + std::to_string(index) +
                                    "]: a sky material that is not set");
    return *sky;
}

void SkyboxSwitcher::onStart() {
    if (skyboxes.empty()) return;
    Environment& environment = game().environment();
    environment.setSky(&skybox(currentSkyboxIndex));
    environment.refreshLighting();
}

void SkyboxSwitcher::onFrame() {
    if (!isTransitioning) startRoutine(TransitionToNextSkybox());
}

Routine SkyboxSwitcher::TransitionToNextSkybox() {
    isTransitioning = true;
    // The first read of the list: an empty list ends the routine here, with isTransitioning
    // left set, so that no later frame starts another.
    SkyMaterial& from = skybox(currentSkyboxIndex);
    const int nextIndex = (currentSkyboxIndex + 1) % static_cast<int>(skyboxes.size());
    SkyMaterial& to = skybox(nextIndex);
    Environment& environment = game().environment();
    // The sky in use is the entry blended from, so each frame goes on from the last one's
    // result.
    for (float elapsed = 0; elapsed < transitionDuration;) {
        environment.sky().blend(from, to, elapsed / transitionDuration);
        elapsed += time().deltaTime;
        environment.refreshLighting();
        co_await nextFrame();
    }
    environment.setSky(&to);
    environment.refreshLighting();
    currentSkyboxIndex = nextIndex;
    co_await seconds(switchInterval);
    isTransitioning = false;
}

} // namespace tapfall
