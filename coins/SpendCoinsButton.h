#pragma once
// A purchase of panels: the wallet is charged, the panels are shown, and the purchase is
// remembered in the store so that the panels are shown again at every later start.

#include "coins/CoinsManager.h"
#include "engine/registry.h"

#include <string>
#include <vector>

namespace tapfall {

class SpendCoinsButton : public Script {
public:
    int cost = 50;
    std::vector<Ref<SceneObject>> purchaseUIs;
    std::string uiStateKey = "PurchaseUIState";

    void OnButtonClick();

    void onStart() override;
    static void describe(ClassBuilder<SpendCoinsButton>& c);

private:
    void ShowPurchaseUIs();

    Ref<CoinsManager> coinsManager;
};

} // namespace tapfall
