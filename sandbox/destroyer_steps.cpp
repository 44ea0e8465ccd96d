/*
 * Holds the coroutines behind the proximity destroyers; each spreads its work over frames by
 * waiting for the next one.
 */
#include "sandbox/destroyer_steps.h"

#include "engine/game.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/time.h"

namespace tapfall {

Routine destroyWithEffect(Game& game, const ObjectTemplate* effect, Ref<SceneObject> target) {
    if (effect) game.instantiate(*effect, target->position(), target->rotation());
    co_await nextFrame();
    // Taken twice while it stayed in range, the target is gone by the second request.
    if (SceneObject* still = target.get()) game.destroy(*still);
}

// The references are read after each wait, so they must outlive the routine: pass fields, not
// temporaries.
Routine shake(SceneObject& destroyer, const float& duration, const float& magnitude) {
    Game& game = destroyer.game();
    const Vec3 rest = destroyer.localPosition();
    for (float elapsed = 0; elapsed < duration;) {
        const float dx = game.random().range(-magnitude, magnitude);
        const float dy = game.random().range(-magnitude, magnitude);
        destroyer.setLocalPosition({rest.x + dx, rest.y + dy, rest.z});
        // With a duration of 0.2 and frames of 0.0625 s, elapsed reaches 0.25 after four offsets,
        // and the fifth step restores the rest position.
        elapsed += game.time().deltaTime;
        co_await nextFrame();
    }
    destroyer.setLocalPosition(rest);
}

} // namespace tapfall
