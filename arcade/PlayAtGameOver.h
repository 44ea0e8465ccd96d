#pragma once
// Plays a state of its object's animation controller once the arcade's round is over: the bomb
// holds where it is instead of falling on through the game-over screen.

#include "engine/registry.h"

#include <string>

namespace tapfall {

class PlayAtGameOver : public Script {
public:
    std::string state = "Held";

    void onFrame() override;
    static void describe(ClassBuilder<PlayAtGameOver>& c);

private:
    bool played_ = false;
};

} // namespace tapfall
