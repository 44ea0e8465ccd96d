/*
 * Turns growth of the manager's currentScore into coins and points. Start notes the score the
 * round begins with, each frame pays for the catches since the last payment, and the first frame
 * that finds the round over pays the bonus, adds the points and ends payment for this object.
 * Coins go through the CoinManager on the manager's object, points straight into the store.
 */
#include "arcade/ArcadeRewards.h"

#include "arcade/CoinManager.h"
#include "arcade/GameManager.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/log.h"
#include "engine/preferences_store.h"

namespace tapfall {

void ArcadeRewards::describe(ClassBuilder<ArcadeRewards>& c) {
    c.field("coinsPerCatch", &ArcadeRewards::coinsPerCatch);
    c.field("coinsPerPoint", &ArcadeRewards::coinsPerPoint);
    c.field("rewardText", &ArcadeRewards::rewardText);
}
TAPFALL_REGISTER(ArcadeRewards)

int ArcadeRewards::storedPoints(const PreferencesStore& store) {
    return store.getInt(kPointsKey, 0);
}

void ArcadeRewards::storePoints(PreferencesStore& store, GameManager* manager, int points) {
    store.setInt(kPointsKey, points);
    store.save();
    if (manager) manager->points = points;
}

void ArcadeRewards::onCreate() {
    // Before any script of the scene starts, so that the shop opens with the stored points.
    if (GameManager* manager = GameManager::instance(game()).get())
        manager->points = storedPoints(store());
}

void ArcadeRewards::onStart() {
    // The manager outlives the scene, so its score may already be above 0; only the gain from here
    // counts.
    if (const GameManager* manager = GameManager::instance(game()).get())
        startScore_ = paidScore_ = manager->currentScore;
}

void ArcadeRewards::payCoins(GameManager& manager, int coins) {
    if (coins == 0) return;
    if (CoinManager* coinManager = manager.object().getComponent<CoinManager>())
        coinManager->AddCoins(coins);
    else
        log().error("ArcadeRewards: the GameManager's object has no CoinManager; " +
                    std::to_string(coins) + " coins not paid");
}

void ArcadeRewards::onFrame() {
    GameManager* manager = GameManager::instance(game()).get();
    if (!manager || roundPaid_) return;
    if (manager->currentScore != paidScore_) {
        payCoins(*manager, (manager->currentScore - paidScore_) * coinsPerCatch);
        paidScore_ = manager->currentScore;
    }
    // Catches seen in this same frame are paid by now, so they count towards the round's score.
    if (!manager->isGameOver) return;
    // Catches after the end (the pipe still counts them) pay nothing more.
    roundPaid_ = true;
    // From 5 to 9 the score is 4: at the defaults a bonus of 4 coins, 4 points, and a text of +12
    // coins, which includes the 8 paid during play.
    const int score = paidScore_ - startScore_;
    const int bonus = score * coinsPerPoint;
    payCoins(*manager, bonus);
    if (score != 0) storePoints(store(), manager, storedPoints(store()) + score);
    if (TextLabel* label = rewardText.get())
        label->text = "+" + std::to_string(score * coinsPerCatch + bonus) + " 金币 Coins   +" +
                      std::to_string(score) + " 积分 Points";
}

} // namespace tapfall
