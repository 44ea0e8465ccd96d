/*
 * Show swaps the message and opens the panel; the frame step waits until the panel is hidden, then
 * swaps back.
 */
#include "panels/PanelPreview.h"

#include "engine/field_codec.h"

namespace tapfall {

void PanelPreview::describe(ClassBuilder<PanelPreview>& c) {
    c.field("panel", &PanelPreview::panel).required();
    c.field("message", &PanelPreview::message).required();
    c.field("previewText", &PanelPreview::previewText);
    c.op("Show", &PanelPreview::Show);
}
TAPFALL_REGISTER(PanelPreview)

void PanelPreview::Show() {
    // A second Show during a preview must not save previewText as the panel's own message.
    if (!previewing_) ownText_ = message->text;
    previewing_ = true;
    message->text = previewText;
    panel->setActive(true);
}

void PanelPreview::onFrame() {
    if (!previewing_ || panel->activeInHierarchy()) return;
    previewing_ = false;
    message->text = ownText_;
}

} // namespace tapfall
