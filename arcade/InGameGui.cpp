/*
 * Polls the manager's game-over flag to switch screens, and starts a new round from the retry
 * button.
 */
#include "arcade/InGameGui.h"

#include "arcade/GameManager.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/scene_manager.h"

namespace tapfall {

void InGameGui::describe(ClassBuilder<InGameGui>& c) {
    c.field("gameOn", &InGameGui::gameOn).required();
    c.field("gameOver", &InGameGui::gameOver).required();
    c.field("retryBtn", &InGameGui::retryBtn).required();
}
TAPFALL_REGISTER(InGameGui)

void InGameGui::onStart() {
    sound = object().getComponent<SoundPlayer>();
    retryBtn->addListener(*this, [this] { Retry(); });
}

void InGameGui::onFrame() {
    if (!GameManager::instance(game())->isGameOver) return;
    gameOn->setActive(false);
    gameOver->setActive(true);
}

void InGameGui::Retry() {
    sound->Play();
    // Cleared here because the manager survives the load, and onFrame in the reloaded scene would
    // switch to the game-over screen on a flag still set.
    GameManager::instance(game())->isGameOver = false;
    scenes().loadScene(scenes().activeSceneIndex());
}

} // namespace tapfall
