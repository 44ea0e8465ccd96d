/*
 * Launches, arms and retires one animal, with the state of the round read from the shared manager.
 * Start caches the body and collider that the physics step uses; the step looks first at the
 * game-over flag, then at a pending launch, then at the direction of travel and the height.
 */
#include "arcade/AnimalController.h"

#include "arcade/GameManager.h"
#include "engine/errors.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/random.h"
#include "engine/render.h"

namespace tapfall {

void AnimalController::describe(ClassBuilder<AnimalController>& c) {
    c.field("maxUpForce", &AnimalController::maxUpForce);
    c.field("minUpForce", &AnimalController::minUpForce);
    c.field("img", &AnimalController::img).required();
    c.state("applyForce", &AnimalController::applyForce);
}
TAPFALL_REGISTER(AnimalController)

Ref<AnimalController>& AnimalController::instance(Game& game) {
    return game.classInstance<AnimalController>();
}

void AnimalController::onCreate() {
    Ref<AnimalController>& registered = instance(game());
    if (!registered) registered = this;
}

void AnimalController::onStart() {
    myBody = object().getComponent<Rigidbody2D>();
    objectCollider = object().getComponent<Collider2D>();
    SceneObject& look = *at(object().children(), 0);
    Ref<SpriteRenderer>(look.getComponent<SpriteRenderer>())->sprite =
        at(img, GameManager::instance(game())->textureStyle);
}

void AnimalController::onPhysicsStep() {
    if (GameManager::instance(game())->isGameOver) {
        // Nothing makes it dynamic again: it stays where the game ended.
        myBody->setKinematic(true);
        return;
    }
    // The flag is cleared once the force is in, so a copy taken from the pool flies again only
    // after applyForce is set anew. With the default limits the force is 550 to 699.
    if (applyForce) {
        // A force through one step, not an impulse: the launch speed is force · step / mass.
        const int force = random().range(minUpForce, maxUpForce);
        myBody->AddForce({0, static_cast<float>(force)}, ForceMode2D::Force);
        applyForce = false;
    }
    // At the top of the flight, where the upward speed is exactly 0, the collider is already on.
    objectCollider->setEnabled(myBody->velocity().y <= 0);
    if (transform().position().y < kFloor) object().setActive(false);
}

} // namespace tapfall
