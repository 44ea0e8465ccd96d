#pragma once
// Counts down to the coin timer's next credit, which the timer's own label does not: "下次 +10
// 还有 3.2 秒 Next +10 in 3.2 s". It keeps the timer's rhythm, both starting with the scene: the
// first credit `incrementInterval` seconds of game time after the start, each later one
// `displayDuration` + `incrementInterval` after the one before.

#include "engine/registry.h"
#include "engine/ui.h"

namespace tapfall {

class AutoCoinIncrement;

class NextCreditCountdown : public Script {
public:
    Ref<AutoCoinIncrement> timer;
    Ref<TextLabel> countdownText;

    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<NextCreditCountdown>& c);

private:
    double start_ = 0; // game time
};

} // namespace tapfall
