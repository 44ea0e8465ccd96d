/*
 * Filters entries by tag and pays through AddCoins, which also updates the label and saves.
 */
#include "coins/CoinTrigger.h"

#include "engine/field_codec.h"
#include "engine/game.h"

namespace tapfall {

void CoinTrigger::describe(ClassBuilder<CoinTrigger>& c) {
    c.field("coinsToAdd", &CoinTrigger::coinsToAdd);
}
TAPFALL_REGISTER(CoinTrigger)

void CoinTrigger::onTriggerEnter(SceneObject& other) {
    if (!other.compareTag(kItemTag)) return;
    // Looked up at each entry, so no wallet reference is kept.
    if (CoinsManager* wallet = game().findFirstActive<CoinsManager>()) wallet->AddCoins(coinsToAdd);
}

} // namespace tapfall
