#pragma once
// A timer that credits a fixed amount to the wallet at a fixed interval and shows a panel for
// a while after each credit.

#include "coins/CoinsManager.h"
#include "engine/registry.h"
#include "engine/ui.h"

#include <string>

namespace tapfall {

class AutoCoinIncrement : public Script {
public:
    float incrementInterval = 5;
    int coinsToAdd = 10;
    Ref<SceneObject> coinIncrementUI;
    Ref<TextLabel> intervalText;
    float displayDuration = 2;

    void onStart() override;
    static void describe(ClassBuilder<AutoCoinIncrement>& c);

private:
    Routine IncrementCoins();
    void UpdateIntervalText();

    Ref<CoinsManager> coinsManager;
};

} // namespace tapfall
