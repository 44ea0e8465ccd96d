#pragma once
// A countdown that shows the whole seconds left ("5s") and then changes to a named scene.

#include "engine/registry.h"
#include "engine/ui.h"

#include <string>

namespace tapfall {

class CountdownTimer : public Script {
public:
    float countdownTime = 5;
    std::string targetSceneName = "NextScene";
    Ref<TextLabel> countdownText;

    void onStart() override;
    static void describe(ClassBuilder<CountdownTimer>& c);

private:
    Routine Countdown();

    float currentTime = 0;
};

} // namespace tapfall
