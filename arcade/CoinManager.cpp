/*
 * Changes the coin balance in the preferences store and keeps a copy of it for quick reading. Both
 * AddCoins and RemoveCoins read the stored balance, work out the new one and pass it to
 * SavePlayerCoins, which updates copy and store together.
 */
#include "arcade/CoinManager.h"

#include "coins/CoinsManager.h"
#include "engine/field_codec.h"
#include "engine/log.h"
#include "engine/preferences_store.h"

namespace tapfall {

void CoinManager::describe(ClassBuilder<CoinManager>& c) {
    c.state("playerCoins", &CoinManager::playerCoins);
    c.op("SavePlayerCoins", &CoinManager::SavePlayerCoins);
    c.op("GetPlayerCoins", &CoinManager::GetPlayerCoins);
    c.op("AddCoins", &CoinManager::AddCoins);
    c.op("RemoveCoins", &CoinManager::RemoveCoins);
}
TAPFALL_REGISTER(CoinManager)

void CoinManager::onCreate() {
    playerCoins = storedCoins();
}

void CoinManager::SavePlayerCoins(int coins) {
    playerCoins = coins;
    store().setInt(CoinsManager::kCoinsKey, playerCoins);
    store().save();
}

int CoinManager::GetPlayerCoins() {
    return playerCoins;
}

int CoinManager::storedCoins() {
    return store().getInt(CoinsManager::kCoinsKey, 0);
}

// With 40 in the copy but 100 in the store, adding 10 gives 110 in both.
void CoinManager::AddCoins(int amount) {
    // Wraps like the 32-bit count it is, rather than overflowing.
    SavePlayerCoins(
        static_cast<int>(static_cast<unsigned>(storedCoins()) + static_cast<unsigned>(amount)));
}

// Spending the exact balance is allowed: 100 from 100 leaves 0. A refused removal leaves the copy
// as it was too, even if the store has moved on since.
void CoinManager::RemoveCoins(int amount) {
    const int stored = storedCoins();
    if (stored >= amount) {
        // A negative amount adds, wrapping as AddCoins does.
        SavePlayerCoins(
            static_cast<int>(static_cast<unsigned>(stored) - static_cast<unsigned>(amount)));
    } else {
        log().warning("玩家金币不足.");
    }
}

} // namespace tapfall
