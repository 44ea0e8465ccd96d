#pragma once
// Shows a message panel as a preview, for a designer: the panel's message reads `previewText`
// while the preview lasts, so that a panel that tells of a payment ("not enough coins",
// "payment made") never tells the player something that did not happen. When the panel hides
// again its own message comes back for the next time the game shows it.

#include "engine/registry.h"
#include "engine/ui.h"

#include <string>

namespace tapfall {

class PanelPreview : public Script {
public:
    Ref<SceneObject> panel;  // required
    Ref<TextLabel> message;  // required: the panel's message
    std::string previewText; // what it says during the preview

    void Show();
    void onFrame() override;
    static void describe(ClassBuilder<PanelPreview>& c);

private:
    bool previewing_ = false;
    std::string ownText_;
};

} // namespace tapfall
