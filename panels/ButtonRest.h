#pragma once
// A button that rests after each click: for `seconds` of real time it takes no clicks, and its
// label counts the rest down ("请稍候 3 Wait"), then reads as before. It paces a button that
// pays, so that coins come from playing rather than from tapping one button fast.

#include "engine/registry.h"
#include "engine/ui.h"

#include <string>

namespace tapfall {

class ButtonRest : public Script {
public:
    Ref<Button> button; // required
    Ref<TextLabel> label;
    float seconds = 3;

    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<ButtonRest>& c);

private:
    float left_ = 0;
    std::string ownText_;
};

} // namespace tapfall
