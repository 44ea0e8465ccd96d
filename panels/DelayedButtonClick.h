#pragma once
// A button that locks itself: a click makes it unusable for `delayTime` seconds.

#include "engine/registry.h"
#include "engine/ui.h"

namespace tapfall {

class DelayedButtonClick : public Script {
public:
    Ref<Button> myButton;
    float delayTime = 1000;

    void onStart() override;
    static void describe(ClassBuilder<DelayedButtonClick>& c);

private:
    void OnButtonClick();
    void EnableButton();
};

} // namespace tapfall
