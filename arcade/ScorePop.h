#pragma once
// Makes a label pop when its text changes: its element grows by `grow` and its text with it,
// then shrinks back, over `seconds` of game time. Put on the arcade's score, so that each catch
// is seen where the score is read. The first text, written as the scene starts, does not pop.

#include "engine/registry.h"
#include "engine/ui.h"
#include "engine/ui_rect.h"

#include <string>

namespace tapfall {

class ScorePop : public Script {
public:
    float grow = 0.3f;     // at the height of the pop: 1 + grow times the size
    float seconds = 0.25f; // of the whole pop

    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<ScorePop>& c);

private:
    void scaleTo(float scale);

    Ref<TextLabel> label_;
    UiRect rect_;
    float fontSize_ = 0;
    std::string shown_;
    bool started_ = false;
    float elapsed_ = -1; // into the pop; below 0 when none runs
};

} // namespace tapfall
