#pragma once
// The arcade's coin count: its own copy of the balance that the coin wallet keeps under
// "PlayerCoins", read from the store once, when it is created. Either class's save replaces the
// stored balance with its own copy.

#include "engine/engine.h"

namespace tapfall {

class CoinManager : public Script {
public:
    // Sets the copy, stores it and saves the store.
    void SavePlayerCoins(int coins);
    // The copy; the store is not read.
    int GetPlayerCoins();
    void AddCoins(int amount);
    // Only when the copy is at least the amount; otherwise a warning and no change.
    void RemoveCoins(int amount);

    void onCreate() override;
    static void describe(ClassBuilder<CoinManager>& c);

private:
    int playerCoins = 0;
};

} // namespace tapfall
