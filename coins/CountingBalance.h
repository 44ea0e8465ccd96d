#pragma once
// The balance as the player sees it move: a label of its own beside the wallet's (which keeps
// the exact balance, hidden) that counts from the old balance to the new one over
// `countSeconds` of real time, and pops, its text a little larger for a moment, each time coins
// come in.

#include "coins/CoinsManager.h"
#include "engine/registry.h"
#include "engine/ui.h"

namespace tapfall {

class CountingBalance : public Script {
public:
    Ref<CoinsManager> wallet; // required
    Ref<TextLabel> label;     // required
    float countSeconds = 0.6f;
    float popSeconds = 0.3f;
    float popSize = 1.3f; // the text's size at the start of a pop, times its own

    int shownBalance() const;

    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<CountingBalance>& c);

private:
    long long from_ = 0, to_ = 0;
    float counted_ = 0, popped_ = 0;
    float fontSize_ = 0;
};

} // namespace tapfall
