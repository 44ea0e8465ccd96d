/*
 * Compares the stored balance with the previous frame's, so several credits within one frame give
 * a single chime.
 */
#include "coins/CoinChime.h"

#include "coins/CoinsManager.h"
#include "engine/audio.h"
#include "engine/field_codec.h"
#include "engine/preferences_store.h"

namespace tapfall {

void CoinChime::describe(ClassBuilder<CoinChime>& c) {
    c.field("gainedSound", &CoinChime::gainedSound);
}
TAPFALL_REGISTER(CoinChime)

void CoinChime::onStart() {
    // Starting from the stored balance keeps coins from an earlier session from chiming.
    coins_ = store().getInt(CoinsManager::kCoinsKey, 0);
}

void CoinChime::onFrame() {
    const int coins = store().getInt(CoinsManager::kCoinsKey, 0);
    if (coins > coins_)
        if (SoundPlayer* player = object().getComponent<SoundPlayer>())
            player->PlayOneShot(gainedSound);
    coins_ = coins;
}

} // namespace tapfall
