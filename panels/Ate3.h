#pragma once
// The sign-in panels' switch: remembered under "签到", the flag it shares with
// ShowUIAfterDelay. Every Ate3 repeats its switch when it starts while the flag holds 1.

#include "engine/registry.h"
#include "panels/PanelSwitch.h"

namespace tapfall {

class Ate3 : public PanelSwitch {
public:
    void SwitchUI();

    void onStart() override;
    static void describe(ClassBuilder<Ate3>& c);

private:
    void LoadUIState();

    static constexpr const char* uiStateKey = "签到";
};

} // namespace tapfall
