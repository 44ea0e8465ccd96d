/*
 * Polls the manager's flags each frame and latches the advert moment in `i`.
 */
#include "arcade/VeltoAdsManager.h"

#include "arcade/GameManager.h"
#include "engine/field_codec.h"
#include "engine/game.h"

namespace tapfall {

void VeltoAdsManager::describe(ClassBuilder<VeltoAdsManager>& c) {
    c.op("ShowAd", &VeltoAdsManager::ShowAd);
    c.op("ShowRewardedAd", &VeltoAdsManager::ShowRewardedAd);
    c.state("i", &VeltoAdsManager::i);
}
TAPFALL_REGISTER(VeltoAdsManager)

void VeltoAdsManager::onStart() {
    i = 0;
}

void VeltoAdsManager::onFrame() {
    const GameManager& manager = *GameManager::instance(game());
    // Nothing but onStart puts `i` back to 0, so the mark stays even if the manager's flags change
    // later.
    if (manager.isGameOver && manager.canShowAds && i == 0) i = 1;
}

} // namespace tapfall
