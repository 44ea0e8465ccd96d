#pragma once
// A quit button that is only offered where the game can end itself: on a platform that cannot
// quit (a page of a browser cannot close its tab), it hides its own object when it starts, so
// that the player is never left with a button that does nothing, or with a stopped game.

#include "engine/registry.h"

namespace tapfall {

class QuitWhereAllowed : public Script {
public:
    void onStart() override;
    static void describe(ClassBuilder<QuitWhereAllowed>& c);
};

} // namespace tapfall
