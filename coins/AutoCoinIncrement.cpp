/*
 * Runs one endless coroutine, started in onStart, that credits the wallet, shows the panel and
 * hides it again. The wallet is fetched once at start through CoinsManager::Instance, which makes
 * one if needed, so the loop uses it unchecked.
 */
#include "coins/AutoCoinIncrement.h"

#include "engine/field_codec.h"
#include "engine/game.h"

#include <cstdio>

namespace tapfall {

void AutoCoinIncrement::describe(ClassBuilder<AutoCoinIncrement>& c) {
    c.field("incrementInterval", &AutoCoinIncrement::incrementInterval);
    c.field("coinsToAdd", &AutoCoinIncrement::coinsToAdd);
    c.field("coinIncrementUI", &AutoCoinIncrement::coinIncrementUI);
    c.field("intervalText", &AutoCoinIncrement::intervalText);
    c.field("displayDuration", &AutoCoinIncrement::displayDuration);
}
TAPFALL_REGISTER(AutoCoinIncrement)

void AutoCoinIncrement::onStart() {
    coinsManager = CoinsManager::Instance(game());
    UpdateIntervalText();
    startRoutine(IncrementCoins());
}

Routine AutoCoinIncrement::IncrementCoins() {
    co_await seconds(incrementInterval);
    // The panel's time adds to the wait: with 5 and 2 seconds, credits fall at about 5, 12 and 19
    // seconds after the start.
    for (;;) {
        coinsManager->AddCoins(coinsToAdd);
        if (coinIncrementUI) coinIncrementUI->setActive(true);
        UpdateIntervalText();
        co_await seconds(displayDuration);
        if (coinIncrementUI) coinIncrementUI->setActive(false);
        co_await seconds(incrementInterval);
    }
}

// Writes the configured interval, not the time left.
void AutoCoinIncrement::UpdateIntervalText() {
    TextLabel* label = intervalText.get();
    if (!label) return;
    char interval[64];
    std::snprintf(interval, sizeof interval, "%.1f", static_cast<double>(incrementInterval));
    label->text = "Next increment in: " + std::string(interval) + " seconds";
}

} // namespace tapfall
