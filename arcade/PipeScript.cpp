#include "arcade/PipeScript.h"

#include "arcade/CameraShake.h"
#include "arcade/GameManager.h"
#include "arcade/PipeAnim.h"
#include "engine/errors.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/time.h"

#include <limits>

namespace tapfall {

void PipeScript::describe(ClassBuilder<PipeScript>& c) {
    c.field("animalTag", &PipeScript::animalTag);
    c.field("clips", &PipeScript::clips).required();
    c.state("moving", &PipeScript::moving);
    c.op("SlideLeft", &PipeScript::SlideLeft);
    c.op("SlideRight", &PipeScript::SlideRight);
}
TAPFALL_REGISTER(PipeScript)

void PipeScript::onStart() {
    sound = object().getComponent<SoundPlayer>();
}

void PipeScript::onFrame() {
    if (input().pointerWentDown() && !GameManager::instance(game())->isGameOver) TapRule();
    // During a slide the routine places the pipe after this check, so the wrap waits for the
    // end of the slide. The wrap goes round by the whole width of the ring of lanes, so that a
    // pipe on a lane lands on the lane at the other edge: 6 becomes -4.5, -6 becomes 4.5.
    if (transform().position().x > kWrap)
        transform().setPosition(
            {transform().position().x - 2 * kWrap, transform().position().y, 0});
    if (transform().position().x < -kWrap)
        transform().setPosition(
            {transform().position().x + 2 * kWrap, transform().position().y, 0});
}

void PipeScript::TapRule() {
    // A tap on a button is the button's, not the pipe's.
    if (input().buttonWentDownOn()) return;
    // The rest of the screen counts; the middle pixel column does not.
    const int width = static_cast<int>(input().screenWidth());
    const auto half = static_cast<float>(width / 2);
    const float x = input().pointerPosition().x;
    if (0 < x && x < half)
        SlideLeft();
    else if (half < x && x < static_cast<float>(width))
        SlideRight();
}

void PipeScript::SlideLeft() {
    const Vec3 at = transform().position();
    startRoutine(Move(at, {at.x - kStep, at.y, 0}, kMoveSeconds));
}

void PipeScript::SlideRight() {
    const Vec3 at = transform().position();
    startRoutine(Move(at, {at.x + kStep, at.y, 0}, kMoveSeconds));
}

Routine PipeScript::Move(Vec3 from, Vec3 to, float duration) {
    if (moving) co_return; // dropped, not queued
    moving = true;
    float t = 0;
    do {
        t += game().time().deltaTime / duration;
        transform().setPosition(t >= 1 ? to : lerp(from, to, clamp01(t)));
        co_await nextFrame();
    } while (t < 1);
    moving = false;
}

void PipeScript::onTriggerEnter(SceneObject& other) {
    // After game over too: the flag is not looked at here.
    if (other.compareTag(animalTag)) {
        sound->PlayOneShot(at(clips, 0));
        other.setActive(false);
        SceneObject& child = *at(object().children(), 0);
        Ref<PipeAnim>(child.getComponent<PipeAnim>())->playAnim = true;
        int& score = GameManager::instance(game())->currentScore;
        if (score < std::numeric_limits<int>::max()) ++score; // it stops at its maximum
    } else {
        sound->PlayOneShot(at(clips, 1));
        GameManager::instance(game())->isGameOver = true;
        CameraShake& shake = *CameraShake::instance(game());
        shake.shakeTimer = kShakeSeconds;
        shake.shakeAmount = kShakeAmount;
    }
}

} // namespace tapfall
