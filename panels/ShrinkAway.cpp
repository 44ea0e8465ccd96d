#include "panels/ShrinkAway.h"

#include "engine/field_codec.h"
#include "engine/time.h"
#include "engine/ui.h"

#include <algorithm>

namespace tapfall {

void ShrinkAway::describe(ClassBuilder<ShrinkAway>& c) {
    c.field("cue", &ShrinkAway::cue).required();
    c.field("seconds", &ShrinkAway::seconds);
}
TAPFALL_REGISTER(ShrinkAway)

void ShrinkAway::onFrame() {
    if (!going_ && !cue->activeInHierarchy()) return;
    const float before = seconds > 0 ? std::clamp(1 - gone_ / seconds, 0.0f, 1.0f) : 0.0f;
    going_ = true;
    gone_ += time().deltaTime;
    const float left = seconds > 0 ? std::clamp(1 - gone_ / seconds, 0.0f, 1.0f) : 0.0f;
    if (left == before) return;
    // Each step scales by what is left now over what was left before: the same shrink and
    // fade whatever the frame times, ending at nothing.
    const float step = before > 0 ? left / before : 0.0f;
    if (object().rect()) {
        UiRect r = *object().rect();
        r.size = r.size * step;
        object().setRect(r);
    }
    fade(object(), step);
    for (SceneObject* child : object().children())
        fade(*child, step);
}

void ShrinkAway::fade(SceneObject& o, float step) const {
    if (auto* panel = o.getComponent<Panel>()) panel->color.a *= step;
    if (auto* label = o.getComponent<TextLabel>()) {
        label->color.a *= step;
        label->fontSize = std::max(1.0f, label->fontSize * step); // text needs a size
    }
}

} // namespace tapfall
