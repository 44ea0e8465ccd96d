#pragma once
// A 2D pickup: credits the wallet each time a collider of the player's tag enters its
// trigger volume. It stays where it is and pays again at every new entry.

#include "coins/CoinsManager.h"
#include "engine/registry.h"

#include <string>

namespace tapfall {

class CoinPickup : public Script {
public:
    int coinsToAdd = 10;
    std::string playerTag = "Player";

    void onTriggerEnter(SceneObject& other) override;
    static void describe(ClassBuilder<CoinPickup>& c);
};

} // namespace tapfall
