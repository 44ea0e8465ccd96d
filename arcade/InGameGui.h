#pragma once
// The arcade's game screens: from the first game-over frame on, the in-game screen is hidden and
// the game-over screen shown; Retry clears the game-over flag and reloads the scene by its build
// index, so the kept-alive manager carries its score into the new game.

#include "engine/audio.h"
#include "engine/registry.h"
#include "engine/ui.h"

namespace tapfall {

class InGameGui : public Script {
public:
    Ref<SceneObject> gameOn;
    Ref<SceneObject> gameOver;
    Ref<Button> retryBtn;

    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<InGameGui>& c);

private:
    void Retry();

    Ref<SoundPlayer> sound;
};

} // namespace tapfall
