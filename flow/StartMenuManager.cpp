/*
 * Both operations are called by name from scene data, and the class keeps no state of its own
 * between calls: starting passes gameplaySceneName to the LoadingScreen, and quitting goes
 * straight to the device.
 */
#include "flow/StartMenuManager.h"

#include "engine/device.h"
#include "engine/field_codec.h"

namespace tapfall {

void StartMenuManager::describe(ClassBuilder<StartMenuManager>& c) {
    c.field("loadingScreen", &StartMenuManager::loadingScreen).required();
    c.field("objectsToHide", &StartMenuManager::objectsToHide);
    c.field("gameplaySceneName", &StartMenuManager::gameplaySceneName).namesScene();
    c.op("StartGameWithLoading", &StartMenuManager::StartGameWithLoading);
    c.op("QuitGame", &StartMenuManager::QuitGame);
}
TAPFALL_REGISTER(StartMenuManager)

void StartMenuManager::StartGameWithLoading() {
    for (const auto& panel : objectsToHide)
        panel->setActive(false);
    // Comes after the hiding, so the loading screen's object is activated even if it is also
    // listed in objectsToHide.
    loadingScreen->StartLoading(gameplaySceneName);
}

void StartMenuManager::QuitGame() {
    device().quit();
}

} // namespace tapfall
