#pragma once
// The arrow keys slide the arcade's pipe, as taps on either half of the screen do: one slide
// a press, dropped during a slide, none once the round is over. For the desktop and a browser
// with a keyboard; on the pipe's object, beside its PipeScript.

#include "engine/registry.h"

#include <string>

namespace tapfall {

class PipeKeys : public Script {
public:
    std::string leftKey = "Left";
    std::string rightKey = "Right";

    void onFrame() override;
    static void describe(ClassBuilder<PipeKeys>& c);
};

} // namespace tapfall
