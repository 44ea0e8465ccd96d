/*
 * Ties its steps together through one store key: a click charges the wallet, shows the panels and
 * saves 1 under uiStateKey, and onStart reads that key to show them with no new charge.
 */
#include "coins/SpendCoinsButton.h"

#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/preferences_store.h"

namespace tapfall {

void SpendCoinsButton::describe(ClassBuilder<SpendCoinsButton>& c) {
    c.field("cost", &SpendCoinsButton::cost);
    c.field("purchaseUIs", &SpendCoinsButton::purchaseUIs);
    c.field("uiStateKey", &SpendCoinsButton::uiStateKey);
    c.op("OnButtonClick", &SpendCoinsButton::OnButtonClick);
}
TAPFALL_REGISTER(SpendCoinsButton)

void SpendCoinsButton::onStart() {
    coinsManager = CoinsManager::Instance(game());
    // Only the integer 1 counts as bought; a string or any other number does not.
    if (store().hasKey(uiStateKey) && store().getInt(uiStateKey, 0) == 1) ShowPurchaseUIs();
}

void SpendCoinsButton::OnButtonClick() {
    // Too few coins: the click ends here, with no charge and nothing stored.
    if (!coinsManager->HasEnoughCoins(cost)) {
        coinsManager->SwitchUI();
        return;
    }
    coinsManager->DeductCoins(cost);
    ShowPurchaseUIs();
    store().setInt(uiStateKey, 1);
    store().save();
}

void SpendCoinsButton::ShowPurchaseUIs() {
    // An unset entry is skipped, so the list may have gaps.
    for (const Ref<SceneObject>& panel : purchaseUIs)
        if (panel) panel->setActive(true);
}

} // namespace tapfall
