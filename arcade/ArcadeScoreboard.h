#pragma once
// What a player of the arcade sees of the score: the catches of this game while playing, a
// flash at each catch, and at game over the game's score beside the best, kept in the store
// under "ArcadeBestScore" so that it is there at the next launch. The manager's own score runs
// on across Retry (the pace depends on it); a game's score is what it gained since the scene
// started.

#include "engine/registry.h"
#include "engine/ui.h"

namespace tapfall {

class ArcadeScoreboard : public Script {
public:
    Ref<TextLabel> scoreText;    // while playing: "得分 Score N"
    Ref<TextLabel> resultText;   // at game over: the score and the best
    Ref<SceneObject> catchFlash; // optional: shown afresh at each catch

    static constexpr const char* kBestKey = "ArcadeBestScore";

    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<ArcadeScoreboard>& c);

private:
    int startScore_ = 0;
    int shown_ = -1;
    bool over_ = false;
};

} // namespace tapfall
