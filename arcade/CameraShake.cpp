/*
 * Moves its object by random steps until a countdown falls below zero, with strength and length
 * set through ShakeCamera or the two fields.
 */
#include "arcade/CameraShake.h"

#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/time.h"

namespace tapfall {

void CameraShake::describe(ClassBuilder<CameraShake>& c) {
    c.op("ShakeCamera", &CameraShake::ShakeCamera);
    c.state("shakeTimer", &CameraShake::shakeTimer);
    c.state("shakeAmount", &CameraShake::shakeAmount);
}
TAPFALL_REGISTER(CameraShake)

Ref<CameraShake>& CameraShake::instance(Game& game) {
    return game.classInstance<CameraShake>();
}

void CameraShake::onCreate() {
    Ref<CameraShake>& registered = instance(game());
    if (!registered) registered = this;
}

void CameraShake::ShakeCamera(float shakePwr, float shakeDur) {
    // A new shake replaces what is left of the old one rather than adding to it.
    shakeTimer = shakeDur;
    shakeAmount = shakePwr;
}

void CameraShake::onFrame() {
    // With frames of 0.02 s, a timer of 0.05 gives three offsets, at 0.05, 0.03 and 0.01.
    if (shakeTimer < 0) return;
    const Vec2 p = random().insideUnitCircle();
    const Vec3 at = transform().position();
    transform().setPosition({at.x + p.x * shakeAmount, at.y + p.y * shakeAmount, at.z});
    shakeTimer -= time().deltaTime;
}

} // namespace tapfall
