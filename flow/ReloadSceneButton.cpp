/*
 * onStart ties the button to ReloadCurrentScene, which scene data can also call as an operation;
 * the scene's name is looked up at each call, so none has to be configured.
 */
#include "flow/ReloadSceneButton.h"

#include "engine/field_codec.h"
#include "engine/scene_manager.h"

namespace tapfall {

void ReloadSceneButton::describe(ClassBuilder<ReloadSceneButton>& c) {
    c.field("reloadButton", &ReloadSceneButton::reloadButton).required();
    c.op("ReloadCurrentScene", &ReloadSceneButton::ReloadCurrentScene);
}
TAPFALL_REGISTER(ReloadSceneButton)

void ReloadSceneButton::onStart() {
    reloadButton->addListener(*this, [this] { ReloadCurrentScene(); });
}

void ReloadSceneButton::ReloadCurrentScene() {
    scenes().loadScene(scenes().activeSceneName());
}

} // namespace tapfall
