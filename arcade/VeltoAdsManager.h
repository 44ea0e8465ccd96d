#pragma once
// The advert hook. It marks the advert moment of its scene, the first game-over frame in which
// the manager allows adverts, and shows nothing: the game calls no advert service.

#include "engine/registry.h"

namespace tapfall {

class VeltoAdsManager : public Script {
public:
    void ShowAd() {}
    void ShowRewardedAd() {}

    // Whether this scene's advert moment has passed.
    bool advertMomentPassed() const { return i == 1; }

    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<VeltoAdsManager>& c);

private:
    int i = 0;
};

} // namespace tapfall
