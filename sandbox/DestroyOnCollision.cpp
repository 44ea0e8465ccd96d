#include "sandbox/DestroyOnCollision.h"

#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/render.h"
#include "sandbox/DestructionManager.h"

namespace tapfall {

void DestroyOnCollision::describe(ClassBuilder<DestroyOnCollision>& c) {
    c.field("destructionEffect", &DestroyOnCollision::destructionEffect);
    c.field("delayBeforeDestroy", &DestroyOnCollision::delayBeforeDestroy);
    c.field("objectId", &DestroyOnCollision::objectId);
}
TAPFALL_REGISTER(DestroyOnCollision)

void DestroyOnCollision::onTriggerEnter(SceneObject& /*other*/) {
    // Every entry starts its own sequence; routines that end in the same frame all count.
    startRoutine(DestroyAfterEffect());
}

Routine DestroyOnCollision::DestroyAfterEffect() {
    if (destructionEffect)
        instantiate(*destructionEffect, transform().position(), transform().rotation());
    // Only the drawing stops: the colliders stay, so the volume keeps reporting entries.
    if (auto* renderer = object().getComponent<Renderer>()) renderer->enabled = false;
    co_await seconds(delayBeforeDestroy);
    DestructionManager::Instance(game())->RecordDestruction(objectId);
    destroy(object());
}

} // namespace tapfall
