#pragma once
// A plain payment button: the click charges the wallet it names and shows a success panel, or
// this script's own not-enough-coins panel. Nothing is remembered.

#include "coins/CoinsManager.h"
#include "engine/registry.h"

namespace tapfall {

class SpendCoinsButtonController : public Script {
public:
    Ref<CoinsManager> coinsManager;
    int coinsToSpend = 100;
    Ref<SceneObject> spendSuccessUI;
    Ref<SceneObject> poorUI;

    void SpendCoinsAndShowUI();

    void onStart() override;
    static void describe(ClassBuilder<SpendCoinsButtonController>& c);
};

} // namespace tapfall
