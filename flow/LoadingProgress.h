#pragma once
// What a loading screen shows while it is up: a bar that fills and a percentage with moving
// dots. It sits beside the LoadingScreen on the same object, whose load is read by the end of
// the frame it starts (the first half of the bar) and which then holds `delayAfterLoading`
// seconds (the second half). The bar is the children of the object's child "Bar", shown one by
// one; the text goes to the TextLabel of its child "Label".

#include "engine/registry.h"

namespace tapfall {

class LoadingProgress : public Script {
public:
    void onEnable() override;
    void onFrame() override;
    static void describe(ClassBuilder<LoadingProgress>&) {}

private:
    int frames_ = 0;
    float shownFor_ = 0;
};

} // namespace tapfall
