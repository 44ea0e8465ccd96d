#pragma once
// A panel that pops up closes again: `delay` seconds of real time after each time it is
// shown (also while the game is paused), or at once through its `Close` operation, which a
// close button on the panel binds.

#include "engine/registry.h"

namespace tapfall {

class AutoClose : public Script {
public:
    float delay = 2.5f; // 0 or less: only the close button closes it

    void Close();
    void onEnable() override;
    void onFrame() override;
    static void describe(ClassBuilder<AutoClose>& c);

private:
    float shownFor_ = 0;
};

} // namespace tapfall
