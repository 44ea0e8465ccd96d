#pragma once
// A panel switch that is remembered: once pressed, every Ate repeats its switch when it starts,
// in every scene, through the shared store key "UIState".

#include "engine/registry.h"
#include "panels/PanelSwitch.h"

namespace tapfall {

class Ate : public PanelSwitch {
public:
    static constexpr const char* UIStateKey = "UIState";

    void SwitchUI();

    void onStart() override;
    static void describe(ClassBuilder<Ate>& c);

private:
    void SaveUIState();
    void LoadUIState();
};

} // namespace tapfall
