#pragma once
// A panel switch that remembers nothing.

#include "engine/registry.h"
#include "panels/PanelSwitch.h"

namespace tapfall {

class Ate2 : public PanelSwitch {
public:
    void SwitchUI();

    static void describe(ClassBuilder<Ate2>& c);
};

} // namespace tapfall
