#pragma once
// What a round of the arcade pays: coins for each catch at once, and at the round's end coins
// for its score again and the score as points, added to the point balance kept in the store
// under "ArcadePoints" (the looks of the shop are bought with them). Coins go through the
// manager's CoinManager, whose changes start from the stored balance, so nothing the coin
// wallet saved is written over and the hub shows them when the player goes back.

#include "engine/registry.h"
#include "engine/ui.h"

namespace tapfall {

class GameManager;
class PreferencesStore;

class ArcadeRewards : public Script {
public:
    int coinsPerCatch = 2;
    int coinsPerPoint = 1;     // paid again for each point of the round's score, at its end
    Ref<TextLabel> rewardText; // optional: at the round's end, what it paid

    static constexpr const char* kPointsKey = "ArcadePoints";
    // The point balance, and a change of it: stored, saved, and the manager's `points` with it
    // (the shop shows those).
    static int storedPoints(const PreferencesStore& store);
    static void storePoints(PreferencesStore& store, GameManager* manager, int points);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<ArcadeRewards>& c);

private:
    void payCoins(GameManager& manager, int coins);

    int startScore_ = 0;
    int paidScore_ = 0;
    bool roundPaid_ = false;
};

} // namespace tapfall
