/*
 * Switches off scripts and makes bodies kinematic at creation, remembering in `paused_` and
 * `stilled_` just those it changed, and undoes exactly these on the button's first click.
 */
#include "sandbox/HoldUntilTapped.h"

#include "engine/field_codec.h"
#include "engine/physics3d.h"

namespace tapfall {

void HoldUntilTapped::describe(ClassBuilder<HoldUntilTapped>& c) {
    c.field("button", &HoldUntilTapped::button).required();
    c.field("held", &HoldUntilTapped::held);
}
TAPFALL_REGISTER(HoldUntilTapped)

void HoldUntilTapped::onCreate() {
    for (const Ref<SceneObject>& entry : held) {
        SceneObject* o = entry.get();
        if (!o) continue;
        for (const auto& component : o->components()) {
            // A script that the scene already has off is not recorded, so `release` leaves it off;
            // an object listed twice is recorded once, as the second pass finds nothing left to
            // change.
            if (auto* script = dynamic_cast<Script*>(component.get());
                script && script->enabled()) {
                script->setEnabled(false);
                paused_.emplace_back(script);
            } else if (auto* body = dynamic_cast<Rigidbody*>(component.get());
                       body && !body->isKinematic) {
                body->isKinematic = true;
                stilled_.emplace_back(body);
            }
        }
    }
}

void HoldUntilTapped::onStart() {
    button->addListener(*this, [this] { release(); });
}

void HoldUntilTapped::release() {
    // A later click must not switch on what has since been turned off.
    if (released_) return;
    released_ = true;
    // Bodies go first, so scripts resume with them already free to move; whatever was destroyed
    // meanwhile is skipped.
    for (const Ref<Rigidbody>& body : stilled_)
        if (Rigidbody* b = body.get()) b->isKinematic = false;
    for (const Ref<Script>& script : paused_)
        if (Script* s = script.get()) s->setEnabled(true);
    button->object().setActive(false);
}

} // namespace tapfall
