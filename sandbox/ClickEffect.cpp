/*
 * Turns each press into a sound, a count and a routine that shrinks the object over `duration`
 * seconds. Routines from several taps run side by side and write the same scale; the first to
 * finish places the effect and hides the object.
 */
#include "sandbox/ClickEffect.h"

#include "engine/errors.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/time.h"
#include "sandbox/ClickDataManager.h"

namespace tapfall {

void ClickEffect::describe(ClassBuilder<ClickEffect>& c) {
    c.field("effectPrefab", &ClickEffect::effectPrefab).required();
    c.field("clickSound", &ClickEffect::clickSound);
    c.field("targetScale", &ClickEffect::targetScale);
    c.field("duration", &ClickEffect::duration);
    c.field("dataIndex", &ClickEffect::dataIndex);
}
TAPFALL_REGISTER(ClickEffect)

void ClickEffect::onStart() {
    audioSource = &object().addComponent<SoundPlayer>();
}

void ClickEffect::onPointerDown() {
    // Nothing guards against repeated taps: each one counts and starts its own
    // shrink.
    PlaySound();
    ClickDataManager::Instance(game())->RegisterClick(dataIndex);
    startRoutine(ScaleAndHide());
}

void ClickEffect::PlaySound() {
    if (clickSound) audioSource->PlayOneShot(clickSound);
}

Routine ClickEffect::ScaleAndHide() {
    // Taken when the routine begins, so a tap during a shrink starts from the already reduced
    // scale.
    const Vec3 start = transform().localScale();
    for (float elapsed = 0; elapsed < duration;) {
        transform().setLocalScale(lerp(start, targetScale, clamp01(elapsed / duration)));
        elapsed += time().deltaTime;
        co_await nextFrame();
    }
    // The loop ends without drawing fraction 1, and a `duration` of 0 skips it altogether, so the
    // exact end scale is set here.
    transform().setLocalScale(targetScale);
    if (!effectPrefab)
        throw MissingReferenceError("effectPrefab: an object template reference that is not set");
    instantiate(*effectPrefab, transform().position(), Quat{});
    // Ends this routine and every other shrink of the object.
    object().setActive(false);
}

} // namespace tapfall
