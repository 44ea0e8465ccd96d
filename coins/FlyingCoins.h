#pragma once
// Coins that fly to the balance: each time the wallet's balance grows, its `flyers` (small
// coin panels, children of the canvas, hidden) set off one after the other from where the
// player tapped, or from `from` when the coins came without a tap (the timer), and fly in an
// arc to `target`, where each hides again.

#include "coins/CoinsManager.h"
#include "engine/registry.h"

#include <vector>

namespace tapfall {

class FlyingCoins : public Script {
public:
    Ref<CoinsManager> wallet; // required
    std::vector<Ref<SceneObject>> flyers;
    Ref<SceneObject> target; // required
    Ref<SceneObject> from;   // optional: the canvas's middle without it
    float flightSeconds = 0.6f;
    float stagger = 0.07f; // seconds between two coins setting off
    float arc = 160;       // canvas units the flight rises above the straight line

    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<FlyingCoins>& c);

private:
    Vec2 canvasPoint(Vec2 screenPoint) const;
    Vec2 centreOf(const SceneObject& o) const;

    int balance_ = 0;
    float flown_ = 0; // seconds since the last flight set off
    bool flying_ = false;
    Vec2 origin_;
};

} // namespace tapfall
