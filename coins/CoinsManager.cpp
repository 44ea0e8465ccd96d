/*
 * Keeps the coin balance in a field, on the label and in the store in step: credits and accepted
 * payments all go through setBalance. The fixed-amount button actions first resolve the shared
 * wallet through Instance, so the balance and panels they touch are that wallet's. A paid click
 * opens one panel and starts a one-second routine that hides a panel; a refused click opens
 * another and leaves the balance as it was.
 */
#include "coins/CoinsManager.h"

#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/log.h"
#include "engine/preferences_store.h"

namespace tapfall {

void CoinsManager::describe(ClassBuilder<CoinsManager>& c) {
    c.field("coinsText", &CoinsManager::coinsText);
    c.field("poorUI", &CoinsManager::poorUI);
    c.field("UI500", &CoinsManager::UI500);
    c.field("UIclose", &CoinsManager::UIclose);
    c.field("tagToDestroy", &CoinsManager::tagToDestroy);
    c.state("playerCoins", &CoinsManager::playerCoins);
    c.op("AddCoins", &CoinsManager::AddCoins);
    c.op("DeductCoins", &CoinsManager::DeductCoins);
    c.op("SaveCoins", &CoinsManager::SaveCoins);
    c.op("OnButtonClick1000", &CoinsManager::OnButtonClick1000);
    c.op("F500", &CoinsManager::F500);
    c.op("F10000", &CoinsManager::F10000);
    c.op("DeductCoinsOnClick", &CoinsManager::DeductCoinsOnClick);
    c.op("SwitchUI", &CoinsManager::SwitchUI);
    c.op("SwitchUI2", &CoinsManager::SwitchUI2);
    c.op("CloseUIElement", &CoinsManager::CloseUIElement);
    c.op("CloseUI500", &CoinsManager::CloseUI500);
    c.op("OnGameCompleted", &CoinsManager::OnGameCompleted);
    c.op("ClearAllStates", &CoinsManager::ClearAllStates);
    c.op("GetPlayerCoins", &CoinsManager::GetPlayerCoins);
}
TAPFALL_REGISTER(CoinsManager)

CoinsManager& CoinsManager::Instance(Game& game) {
    // A wallet made here has not started yet; it gets the stored balance at once, so that a
    // change made before its start builds on what was saved.
    return game.findOrCreateInstance<CoinsManager>(
        "CoinsManager", [](CoinsManager& made) { made.playerCoins = made.GetPlayerCoins(); });
}

Ref<CoinsManager> CoinsManager::GetInstance(Game& game) {
    return game.classInstance<CoinsManager>();
}

// Reading the store over the field loses no earlier credit, because setBalance has already saved
// each change.
void CoinsManager::onStart() {
    playerCoins = GetPlayerCoins();
    UpdateCoinsText(playerCoins);
}

// The field is set first, since the label and the store are both written from it.
void CoinsManager::setBalance(int coins) {
    playerCoins = coins;
    UpdateCoinsText(playerCoins);
    SavePlayerCoins(playerCoins);
}

void CoinsManager::AddCoins(int amount) {
    // Wraps like the 32-bit balance it is, rather than overflowing.
    setBalance(
        static_cast<int>(static_cast<unsigned>(playerCoins) + static_cast<unsigned>(amount)));
}

// The whole balance may be spent: with 500 coins, 500 is paid and leaves 0, while 501 is refused.
// No panel opens here; callers choose one from the result.
bool CoinsManager::DeductCoins(int amount) {
    if (playerCoins >= amount) {
        setBalance(
            static_cast<int>(static_cast<unsigned>(playerCoins) - static_cast<unsigned>(amount)));
        return true;
    }
    log().info("金币不足，无法扣除！");
    return false;
}

bool CoinsManager::HasEnoughCoins(int cost) const {
    return playerCoins >= cost;
}

// Reads the saved value, not the field that balance() returns. A missing key reads as 0, so a
// first launch starts without coins.
int CoinsManager::GetPlayerCoins() {
    return store().getInt(kCoinsKey, 0);
}

void CoinsManager::SaveCoins() {
    SavePlayerCoins(playerCoins);
}

void CoinsManager::SavePlayerCoins(int coins) {
    store().setInt(kCoinsKey, coins);
    store().save();
}

// The label is optional for the balance: without one an error is logged, and setBalance still goes
// on to save.
void CoinsManager::UpdateCoinsText(int coins) {
    if (TextLabel* label = coinsText.get())
        label->text = std::to_string(coins);
    else
        log().error("Coins Text 未在检视面板中赋值！");
}

void CoinsManager::OnButtonClick1000() {
    Instance(game()).AddCoins(1000);
}

void CoinsManager::F500() {
    Instance(game()).DeductCoinsOnClick(500);
}

void CoinsManager::F10000() {
    Instance(game()).DeductCoinsOnClick(10000);
}

void CoinsManager::DeductCoinsOnClick(int amount) {
    if (DeductCoins(amount)) {
        SwitchUI2();
        // Each paid click starts its own wait: clicks at 0 and 0.4 seconds hide the panel at about
        // 1.0 and 1.4.
        startRoutine(CloseUIAfterDelay());
        log().info("成功扣除 " + std::to_string(amount) + " 金币！");
    } else {
        SwitchUI();
        log().info("金币不足，无法扣除 " + std::to_string(amount) + " 金币！");
    }
}

// The wait suspends only this routine; frames go on meanwhile.
Routine CoinsManager::CloseUIAfterDelay() {
    co_await seconds(1);
    CloseUIElement();
}

void CoinsManager::SwitchUI() {
    if (poorUI) poorUI->setActive(true);
}

void CoinsManager::SwitchUI2() {
    if (UI500) UI500->setActive(true);
}

void CoinsManager::CloseUIElement() {
    if (UIclose) UIclose->setActive(false);
}

void CoinsManager::CloseUI500() {
    if (UI500) UI500->setActive(false);
}

void CoinsManager::OnGameCompleted() {
    for (SceneObject* target : findObjectsWithTag(tagToDestroy))
        destroy(*target);
}

// Wipes the whole store, so purchases remembered under other keys go too.
void CoinsManager::ClearAllStates() {
    store().deleteAll();
    log().info("所有状态已清空！");
}

} // namespace tapfall
