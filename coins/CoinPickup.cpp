#include "coins/CoinPickup.h"

#include "engine/field_codec.h"
#include "engine/game.h"

namespace tapfall {

void CoinPickup::describe(ClassBuilder<CoinPickup>& c) {
    c.field("coinsToAdd", &CoinPickup::coinsToAdd);
    c.field("playerTag", &CoinPickup::playerTag);
}
TAPFALL_REGISTER(CoinPickup)

void CoinPickup::onTriggerEnter(SceneObject& other) {
    // The wallet is looked up at each entry: a scene without one gets one made.
    if (other.compareTag(playerTag)) CoinsManager::Instance(game()).AddCoins(coinsToAdd);
}

} // namespace tapfall
