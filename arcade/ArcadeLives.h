#pragma once
// A round of the arcade can be lost by playing badly: the player has a few lives, shown as
// hearts, and loses one for each animal that falls past the pipe. With the last one the round
// is over, as if the pipe had caught the bomb (the bomb still ends it at once). A rule of our
// own beside the manager: it reads the animals and writes only the game-over flag. A sound
// player on its object, if there is one, plays its clip when the last life goes.
//
// Each load of the scene is a new round with full lives: the game-over flag that the last
// round left on the manager (kept alive across scene loads) is cleared when the scene is
// built, as Retry clears it, so that a player who left the game-over screen by Back or Home
// does not come back to a round that is already over.

#include "engine/registry.h"
#include "engine/ui.h"

#include <string>
#include <vector>

namespace tapfall {

class ArcadeLives : public Script {
public:
    int lives = 3;
    float missLine = -8; // an animal below this has got past the pipe
    std::string animalTag = "Animal";
    std::vector<Ref<SceneObject>> hearts; // one per life; the last one shown goes first
    Ref<TextLabel> reasonText;            // optional: the game-over screen's reason
    std::string reason = "漏接了三只小动物 Three animals got away";

    int livesLeft() const { return left_; }

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<ArcadeLives>& c);

private:
    void showHearts();

    int left_ = 0;
    std::vector<Ref<SceneObject>> missed_; // below the line and counted, until they go back
};

} // namespace tapfall
