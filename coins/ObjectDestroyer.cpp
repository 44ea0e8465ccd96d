#include "coins/ObjectDestroyer.h"

#include "engine/field_codec.h"
#include "engine/game.h"

namespace tapfall {

void ObjectDestroyer::describe(ClassBuilder<ObjectDestroyer>& c) {
    c.field("objectToDestroy", &ObjectDestroyer::objectToDestroy).required();
    c.field("coinsToDeduct", &ObjectDestroyer::coinsToDeduct);
    c.field("uiToShow", &ObjectDestroyer::uiToShow);
    c.op("DestroyObjectOnClick", &ObjectDestroyer::DestroyObjectOnClick);
    c.op("DelayedDestroyObject", &ObjectDestroyer::DelayedDestroyObject);
    c.state("destroyKey", &ObjectDestroyer::destroyKey);
}
TAPFALL_REGISTER(ObjectDestroyer)

void ObjectDestroyer::onStart() {
    coinsManager = CoinsManager::Instance(game());
    destroyKey = kKeyPrefix + objectToDestroy->name();
    if (removed()) destroy(*objectToDestroy);
}

void ObjectDestroyer::DestroyObjectOnClick() {
    if (removed()) return;
    // Nothing is sold for an object already gone some other way.
    if (!objectToDestroy) return;
    if (!coinsManager->HasEnoughCoins(coinsToDeduct)) {
        coinsManager->SwitchUI();
        return;
    }
    coinsManager->DeductCoins(coinsToDeduct);
    // The removal is remembered with the payment, so that a scene change or a quit during the
    // two seconds cannot take the coins and keep the object; it also makes a second click
    // during the wait do nothing.
    remember();
    if (uiToShow) uiToShow->setActive(true);
    invoke("DelayedDestroyObject", kDestroyDelay);
}

void ObjectDestroyer::DelayedDestroyObject() {
    if (SceneObject* target = objectToDestroy.get()) destroy(*target);
    remember();
}

void ObjectDestroyer::remember() {
    store().setInt(destroyKey, 1);
    store().save();
}

} // namespace tapfall
