/*
 * Searches a sphere around the object on every frame and hands the first collider of another
 * object to the shared effect-and-destroy routine.
 */
#include "sandbox/XiaoHuei.h"

#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/physics3d.h"
#include "sandbox/destroyer_steps.h"

namespace tapfall {

void XiaoHuei::describe(ClassBuilder<XiaoHuei>& c) {
    c.field("destructionEffect", &XiaoHuei::destructionEffect);
    c.field("detectionRange", &XiaoHuei::detectionRange);
}
TAPFALL_REGISTER(XiaoHuei)

void XiaoHuei::onFrame() {
    for (Collider* collider :
         game().physics3d().overlapSphere(transform().position(), detectionRange)) {
        SceneObject& target = collider->object();
        // Its own collider can lie in the sphere too, and must not be taken as a target.
        if (&target == &object()) continue;
        startRoutine(DestroyWithEffect(target));
        // One target per frame; others in range wait for a later frame.
        return;
    }
}

Routine XiaoHuei::DestroyWithEffect(Ref<SceneObject> target) {
    return destroyWithEffect(game(), destructionEffect, target);
}

} // namespace tapfall
