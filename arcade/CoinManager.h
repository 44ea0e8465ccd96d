#pragma once
// The arcade's coin count: its own copy of the balance that the coin wallet keeps under
// "PlayerCoins", read from the store when it is created. Its changes start from the balance
// stored at the time of the change, not from the copy, so that a balance the wallet saved
// meanwhile is never written over.

#include "engine/registry.h"

namespace tapfall {

class CoinManager : public Script {
public:
    // Sets the copy, stores it and saves the store.
    void SavePlayerCoins(int coins);
    // The copy; the store is not read.
    int GetPlayerCoins();
    // The stored balance plus the amount, as the new copy, stored and saved.
    void AddCoins(int amount);
    // Only when the stored balance is at least the amount; otherwise a warning and no change.
    void RemoveCoins(int amount);

    void onCreate() override;
    static void describe(ClassBuilder<CoinManager>& c);

private:
    int storedCoins();

    int playerCoins = 0;
};

} // namespace tapfall
