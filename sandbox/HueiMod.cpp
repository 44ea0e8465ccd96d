#include "sandbox/HueiMod.h"

#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/physics3d.h"
#include "sandbox/destroyer_steps.h"

namespace tapfall {

void HueiMod::describe(ClassBuilder<HueiMod>& c) {
    c.field("displayObject", &HueiMod::displayObject);
    c.field("detectionRange", &HueiMod::detectionRange);
    c.field("shakeDuration", &HueiMod::shakeDuration);
    c.field("shakeMagnitude", &HueiMod::shakeMagnitude);
    c.field("targetTag", &HueiMod::targetTag);
}
TAPFALL_REGISTER(HueiMod)

void HueiMod::onFrame() {
    for (Collider* collider :
         game().physics3d().overlapSphere(transform().position(), detectionRange)) {
        SceneObject& target = collider->object();
        if (&target == &object() || !target.compareTag(targetTag)) continue;
        // A tagged object that stays in range gets a copy and a shake on every frame.
        startRoutine(ShowObject(target.position()));
        startRoutine(Shake());
        return;
    }
}

Routine HueiMod::ShowObject(Vec3 position) {
    if (displayObject) instantiate(*displayObject, position, Quat{});
    co_await nextFrame();
}

Routine HueiMod::Shake() {
    // A steady run of overlapping shakes lets the rest position wander.
    return shake(object(), shakeDuration, shakeMagnitude);
}

} // namespace tapfall
