/*
 * Polls the wallet every frame and eases the label towards its balance, while a second clock
 * shrinks the text back from its pop size.
 */
#include "coins/CountingBalance.h"

#include "engine/field_codec.h"
#include "engine/time.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tapfall {

void CountingBalance::describe(ClassBuilder<CountingBalance>& c) {
    c.field("wallet", &CountingBalance::wallet).required();
    c.field("label", &CountingBalance::label).required();
    c.field("countSeconds", &CountingBalance::countSeconds);
    c.field("popSeconds", &CountingBalance::popSeconds);
    c.field("popSize", &CountingBalance::popSize);
}
TAPFALL_REGISTER(CountingBalance)

void CountingBalance::onStart() {
    from_ = to_ = wallet->balance(); // the balance the scene opens with is not counted up to
    // Both clocks start at their end, so the scene opens with neither a count nor a pop.
    counted_ = countSeconds;
    popped_ = popSeconds;
    fontSize_ = label->fontSize;
    label->text = std::to_string(to_);
}

int CountingBalance::shownBalance() const {
    const float f = countSeconds > 0 ? std::clamp(counted_ / countSeconds, 0.0f, 1.0f) : 1.0f;
    // Halfway from 100 to 200, f is 0.5 and eased is 0.75, so 175 is shown.
    const float eased = 1 - (1 - f) * (1 - f); // fast at first, settling on the new balance
    return static_cast<int>(
        std::llround(static_cast<double>(from_) + static_cast<double>(to_ - from_) * eased));
}

void CountingBalance::onFrame() {
    const float dt = time().unscaledDeltaTime;
    counted_ += dt;
    popped_ += dt;
    if (const long long balance = wallet->balance(); balance != to_) {
        if (balance > to_) popped_ = 0;
        // Must come before to_ and counted_ change: a balance that moves during a count then
        // continues from the number reached.
        from_ = shownBalance();
        to_ = balance;
        counted_ = 0;
    }
    label->text = std::to_string(shownBalance());
    const float pop = popSeconds > 0 ? std::clamp(1 - popped_ / popSeconds, 0.0f, 1.0f) : 0.0f;
    // Scaled from the size kept at start, so pops do not compound.
    label->fontSize = fontSize_ * (1 + (popSize - 1) * pop);
}

} // namespace tapfall
