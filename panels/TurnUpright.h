#pragma once
// A phone held on its side: the game is laid out for a phone held upright, so while the screen
// is wider than it is tall this shows `overlay`, a full-screen panel that asks the player to turn
// the phone and takes every tap, and hides it again once the phone is upright.

#include "engine/registry.h"

namespace tapfall {

class TurnUpright : public Script {
public:
    Ref<SceneObject> overlay;

    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<TurnUpright>& c);
};

} // namespace tapfall
