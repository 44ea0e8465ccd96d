#include "coins/NextCreditCountdown.h"

#include "coins/AutoCoinIncrement.h"
#include "engine/field_codec.h"
#include "engine/time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tapfall {

void NextCreditCountdown::describe(ClassBuilder<NextCreditCountdown>& c) {
    c.field("timer", &NextCreditCountdown::timer).required();
    c.field("countdownText", &NextCreditCountdown::countdownText).required();
}
TAPFALL_REGISTER(NextCreditCountdown)

void NextCreditCountdown::onStart() {
    start_ = time().time;
}

void NextCreditCountdown::onFrame() {
    const AutoCoinIncrement& t = *timer;
    // Credits at start + interval, then every display + interval: the timer's own rhythm.
    const double first = start_ + t.incrementInterval;
    const double period = static_cast<double>(t.displayDuration) + t.incrementInterval;
    const double now = time().time;
    double next = first;
    if (now >= first && period > 0)
        next = first + (std::floor((now - first) / period) + 1) * period;
    // Tenths, rounded up, so that it reads 0.0 only as the credit comes.
    const double left = std::max(0.0, std::ceil((next - now) * 10 - 1e-6) / 10);
    char tenths[32];
    std::snprintf(tenths, sizeof tenths, "%.1f", left);
    countdownText->text = "下次 +" + std::to_string(t.coinsToAdd) + " 还有 " + tenths +
                          " 秒\nNext +" + std::to_string(t.coinsToAdd) + " in " + tenths + " s";
}

} // namespace tapfall
