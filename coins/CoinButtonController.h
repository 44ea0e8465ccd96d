#pragma once
// A button that credits the wallet it names and then locks itself for a while, with a panel
// shown for as long as it is locked.

#include "coins/CoinsManager.h"
#include "engine/registry.h"
#include "engine/ui.h"

namespace tapfall {

class CoinButtonController : public Script {
public:
    Ref<CoinsManager> coinsManager;
    Ref<Button> addButton;
    Ref<SceneObject> delayButtonUI;
    float delayTime = 2;
    int coinsToAdd = 100;

    void AddCoinsAndShowUI();

    void onStart() override;
    static void describe(ClassBuilder<CoinButtonController>& c);

private:
    Routine UnlockAfter(float wait);
};

} // namespace tapfall
