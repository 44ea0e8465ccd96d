#pragma once
// A chime for every coin gained: each frame it reads the balance in the store, and when it has
// grown since the last frame it plays `gainedSound` once on its object's SoundPlayer, whatever
// earned it (a button, the timer, a pickup, a spawn). Refused payments have their own sound on
// the panels that say so.

#include "engine/assets.h"
#include "engine/registry.h"

namespace tapfall {

class CoinChime : public Script {
public:
    const SoundClip* gainedSound = nullptr;

    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<CoinChime>& c);

private:
    int coins_ = 0;
};

} // namespace tapfall
