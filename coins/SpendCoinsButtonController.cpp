/*
 * Binds itself to the Button on its own object at start; each click then tries the payment and
 * opens one of two panels.
 */
#include "coins/SpendCoinsButtonController.h"

#include "engine/errors.h"
#include "engine/field_codec.h"
#include "engine/ui.h"

namespace tapfall {

void SpendCoinsButtonController::describe(ClassBuilder<SpendCoinsButtonController>& c) {
    c.field("coinsManager", &SpendCoinsButtonController::coinsManager).required();
    c.field("coinsToSpend", &SpendCoinsButtonController::coinsToSpend);
    c.field("spendSuccessUI", &SpendCoinsButtonController::spendSuccessUI).required();
    c.field("poorUI", &SpendCoinsButtonController::poorUI).required();
    c.op("SpendCoinsAndShowUI", &SpendCoinsButtonController::SpendCoinsAndShowUI);
}
TAPFALL_REGISTER(SpendCoinsButtonController)

void SpendCoinsButtonController::onStart() {
    Button* button = object().getComponent<Button>();
    // Stops here because without a button no click could reach the payment.
    if (!button) throw MissingReferenceError("the Button on its own object: there is none");
    button->addListener(*this, [this] { SpendCoinsAndShowUI(); });
}

void SpendCoinsButtonController::SpendCoinsAndShowUI() {
    // DeductCoins checks and charges in one call and opens no panel itself, so only this script's
    // panels appear.
    if (coinsManager->DeductCoins(coinsToSpend))
        spendSuccessUI->setActive(true);
    else
        poorUI->setActive(true);
}

} // namespace tapfall
