/*
 * Watches the wallet and, when its balance rises, moves the flyers from one origin to the target,
 * all timed by the shared clock flown_. Another rise during a flight resets the clock and origin
 * for all of them.
 */
#include "coins/FlyingCoins.h"

#include "engine/field_codec.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/ui.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tapfall {

void FlyingCoins::describe(ClassBuilder<FlyingCoins>& c) {
    c.field("wallet", &FlyingCoins::wallet).required();
    c.field("flyers", &FlyingCoins::flyers);
    c.field("target", &FlyingCoins::target).required();
    c.field("from", &FlyingCoins::from);
    c.field("flightSeconds", &FlyingCoins::flightSeconds);
    c.field("stagger", &FlyingCoins::stagger);
    c.field("arc", &FlyingCoins::arc);
}
TAPFALL_REGISTER(FlyingCoins)

void FlyingCoins::onStart() {
    // The opening balance is the baseline, so entering the scene launches nothing.
    balance_ = wallet->balance();
}

// A screen point in the canvas's own units, from its lower-left corner: where a flyer, a
// child of the canvas anchored there, is placed.
Vec2 FlyingCoins::canvasPoint(Vec2 screenPoint) const {
    const Canvas& canvas = input().canvas();
    const Rect on = canvas.screenRect();
    // With the canvas at x 100 and scale 2, screen x 300 becomes 100.
    return {(screenPoint.x - on.x) / canvas.scale(), (screenPoint.y - on.y) / canvas.scale()};
}

Vec2 FlyingCoins::centreOf(const SceneObject& o) const {
    const Rect r = input().canvas().rectOf(o);
    return canvasPoint({r.x + r.width / 2, r.y + r.height / 2});
}

void FlyingCoins::onFrame() {
    const int balance = wallet->balance();
    if (balance > balance_) {
        const bool tapped = input().pointerWentUp() || input().pointerWentDown();
        origin_ = tapped ? canvasPoint(input().pointerPosition())
                  : from ? centreOf(*from)
                         : Vec2{kReferenceWidth / 2, kReferenceHeight / 2};
        flown_ = 0;
        flying_ = true;
    }
    // Follows falls too, so that 500, then 400, then 410 still launches a flight.
    balance_ = balance;
    if (!flying_) return;
    flown_ += time().unscaledDeltaTime;
    // Read each frame, so the coins follow a target that moves.
    const Vec2 end = centreOf(*target);
    bool anyLeft = false;
    for (std::size_t i = 0; i < flyers.size(); ++i) {
        SceneObject* coin = flyers[i].get();
        if (!coin || !coin->rect()) continue;
        // With the defaults, at 0.2 seconds the third coin (i = 2) has t = (0.2 - 0.14) / 0.6 =
        // 0.1. A negative t means it is still waiting, hidden.
        const float t =
            flightSeconds > 0 ? (flown_ - stagger * static_cast<float>(i)) / flightSeconds : 1.0f;
        const bool inFlight = t >= 0 && t < 1;
        // Waiting coins count as left, so the flight lasts until the last one lands.
        anyLeft = anyLeft || t < 1;
        if (coin->activeSelf() != inFlight) coin->setActive(inFlight);
        if (!inFlight) continue;
        UiRect r = *coin->rect();
        // The sine is 0 at both ends, so the arc peaks midway without shifting the start or
        // landing.
        const float rise = arc * std::sin(std::numbers::pi_v<float> * t);
        r.position = {origin_.x + (end.x - origin_.x) * t,
                      origin_.y + (end.y - origin_.y) * t + rise};
        coin->setRect(r);
    }
    flying_ = anyLeft;
}

} // namespace tapfall
