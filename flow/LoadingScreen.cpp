/*
 * StartLoading stores the scene name and activates the object; onEnable then starts the routine
 * that runs the load and decides when the new scene may take over.
 */
#include "flow/LoadingScreen.h"

#include "engine/field_codec.h"
#include "engine/log.h"
#include "engine/scene_manager.h"

namespace tapfall {

void LoadingScreen::describe(ClassBuilder<LoadingScreen>& c) {
    c.field("delayAfterLoading", &LoadingScreen::delayAfterLoading);
    c.op("StartLoading", &LoadingScreen::StartLoading).argNamesScene();
    c.state("targetSceneName", &LoadingScreen::targetSceneName);
}
TAPFALL_REGISTER(LoadingScreen)

void LoadingScreen::StartLoading(std::string sceneName) {
    targetSceneName = std::move(sceneName);
    // The name must be stored before this, because onEnable reads it and refuses an empty one.
    object().setActive(true);
}

void LoadingScreen::onEnable() {
    if (targetSceneName.empty()) {
        log().error("LoadingScreen: shown with no scene to load; keep it hidden until "
                    "StartLoading shows it");
        return;
    }
    startRoutine(LoadSceneRoutine());
}

Routine LoadingScreen::LoadSceneRoutine() {
    const auto load = scenes().loadSceneAsync(targetSceneName);
    // Held back before the first wait, so that the scene cannot take over before the delay has
    // run.
    load->allowSceneActivation = false;
    while (!load->isDone) {
        // Progress of 0.9 counts as loaded here, as isDone is only the loop's end, after
        // activation is allowed.
        if (load->progress >= 0.9f) {
            co_await seconds(delayAfterLoading);
            load->allowSceneActivation = true;
        }
        co_await nextFrame();
    }
}

} // namespace tapfall
