/*
 * A press runs the listener set in onStart, which credits the wallet and locks the button at once,
 * then leaves the unlocking to a routine that resumes after the delay.
 */
#include "coins/CoinButtonController.h"

#include "engine/field_codec.h"

namespace tapfall {

void CoinButtonController::describe(ClassBuilder<CoinButtonController>& c) {
    c.field("coinsManager", &CoinButtonController::coinsManager).required();
    c.field("addButton", &CoinButtonController::addButton).required();
    c.field("delayButtonUI", &CoinButtonController::delayButtonUI).required();
    c.field("delayTime", &CoinButtonController::delayTime);
    c.field("coinsToAdd", &CoinButtonController::coinsToAdd);
    c.op("AddCoinsAndShowUI", &CoinButtonController::AddCoinsAndShowUI);
}
TAPFALL_REGISTER(CoinButtonController)

void CoinButtonController::onStart() {
    addButton->addListener(*this, [this] { AddCoinsAndShowUI(); });
}

void CoinButtonController::AddCoinsAndShowUI() {
    coinsManager->AddCoins(coinsToAdd);
    delayButtonUI->setActive(true);
    addButton->interactable = false;
    startRoutine(UnlockAfter(delayTime));
}

// Takes the wait by value, so changing delayTime while the button is locked affects the next lock,
// not this one; with the default 2, both steps below run two seconds on.
Routine CoinButtonController::UnlockAfter(float wait) {
    co_await seconds(wait);
    addButton->interactable = true;
    delayButtonUI->setActive(false);
}

} // namespace tapfall
