/*
 * Turns key presses into slide calls on the PipeScript of the same object, once per frame, and
 * leaves it to that script to drop a press made during a slide.
 */
#include "arcade/PipeKeys.h"

#include "arcade/GameManager.h"
#include "arcade/PipeScript.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/input.h"

namespace tapfall {

void PipeKeys::describe(ClassBuilder<PipeKeys>& c) {
    c.field("leftKey", &PipeKeys::leftKey);
    c.field("rightKey", &PipeKeys::rightKey);
}
TAPFALL_REGISTER(PipeKeys)

void PipeKeys::onFrame() {
    const GameManager* manager = GameManager::instance(game()).get();
    PipeScript* pipe = object().getComponent<PipeScript>();
    // With no manager registered, the keys do nothing.
    if (!manager || manager->isGameOver || !pipe) return;
    if (input().keyWentDown(leftKey)) pipe->SlideLeft();
    if (input().keyWentDown(rightKey)) pipe->SlideRight();
}

} // namespace tapfall
