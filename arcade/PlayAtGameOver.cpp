/*
 * Watches the manager's game-over flag each frame and plays the configured state the first time it
 * finds the flag set.
 */
#include "arcade/PlayAtGameOver.h"

#include "arcade/GameManager.h"
#include "engine/animation.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/log.h"

namespace tapfall {

void PlayAtGameOver::describe(ClassBuilder<PlayAtGameOver>& c) {
    c.field("state", &PlayAtGameOver::state);
}
TAPFALL_REGISTER(PlayAtGameOver)

void PlayAtGameOver::onFrame() {
    const GameManager* manager = GameManager::instance(game()).get();
    if (played_ || !manager || !manager->isGameOver) return;
    // Set before the controller is looked up, so a missing one is logged once and not every frame.
    played_ = true;
    if (AnimationController* animator = object().getComponent<AnimationController>())
        animator->Play(state);
    else
        log().error("PlayAtGameOver on \"" + object().name() + "\": no AnimationController");
}

} // namespace tapfall
