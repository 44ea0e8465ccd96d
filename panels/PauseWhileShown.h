#pragma once
// Holds the game still while its object is shown: the time scale is 0 from the moment it is
// shown and back to 1 when it is hidden again (a shop or a menu over a game in play).

#include "engine/registry.h"

namespace tapfall {

class PauseWhileShown : public Script {
public:
    void onEnable() override;
    void onDisable() override;
    static void describe(ClassBuilder<PauseWhileShown>&) {}
};

} // namespace tapfall
