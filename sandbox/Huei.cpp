/*
 * Searches a sphere around the object on every frame and takes the first collider that belongs to
 * another object. Two routines then run side by side over later frames: one shows the effect and
 * destroys the target, the other jitters this object.
 */
#include "sandbox/Huei.h"

#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/physics3d.h"
#include "sandbox/destroyer_steps.h"

namespace tapfall {

void Huei::describe(ClassBuilder<Huei>& c) {
    c.field("destructionEffect", &Huei::destructionEffect);
    c.field("detectionRange", &Huei::detectionRange);
    c.field("shakeDuration", &Huei::shakeDuration);
    c.field("shakeMagnitude", &Huei::shakeMagnitude);
}
TAPFALL_REGISTER(Huei)

void Huei::onFrame() {
    for (Collider* collider :
         game().physics3d().overlapSphere(transform().position(), detectionRange)) {
        SceneObject& target = collider->object();
        // The sphere is centred on this object, so its own collider may turn up; without the skip
        // it would destroy itself.
        if (&target == &object()) continue;
        // Nothing marks the target: while it stays in range it is taken again next frame.
        startRoutine(DestroyWithEffect(target));
        startRoutine(Shake());
        return;
    }
}

Routine Huei::DestroyWithEffect(Ref<SceneObject> target) {
    return destroyWithEffect(game(), destructionEffect, target);
}

// The fields go in by reference, so changing them alters a shake already running.
Routine Huei::Shake() {
    return shake(object(), shakeDuration, shakeMagnitude);
}

} // namespace tapfall
