/*
 * Keeps one growing list of copies per colour and hands out inactive ones. onCreate fills the four
 * lists through grow; the four getters go through take, which reuses a free copy or falls back on
 * grow. Being active is the only mark of use, so nothing is ever handed back by a call.
 */
#include "arcade/ObjectPooling.h"

#include "engine/errors.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/math.h"

namespace tapfall {

void ObjectPooling::describe(ClassBuilder<ObjectPooling>& c) {
    c.field("red", &ObjectPooling::red).required();
    c.field("blue", &ObjectPooling::blue).required();
    c.field("green", &ObjectPooling::green).required();
    c.field("yellow", &ObjectPooling::yellow).required();
    c.field("poolAmount", &ObjectPooling::poolAmount, kCounts);
}
TAPFALL_REGISTER(ObjectPooling)

Ref<ObjectPooling>& ObjectPooling::instance(Game& game) {
    return game.classInstance<ObjectPooling>();
}

void ObjectPooling::onCreate() {
    Ref<ObjectPooling>& registered = instance(game());
    if (!registered) registered = this;
    for (auto [pool, from] :
         {std::pair{&Red, red}, {&Blue, blue}, {&Green, green}, {&Yellow, yellow}})
        for (int i = 0; i < poolAmount; ++i)
            grow(*pool, from);
}

SceneObject& ObjectPooling::GetRed() {
    return take(Red, red);
}
SceneObject& ObjectPooling::GetBlue() {
    return take(Blue, blue);
}
SceneObject& ObjectPooling::GetGreen() {
    return take(Green, green);
}
SceneObject& ObjectPooling::GetYellow() {
    return take(Yellow, yellow);
}

SceneObject& ObjectPooling::take(Pool& pool, const ObjectTemplate* from) {
    // A copy counts as free until its caller activates it, so two requests without an activation
    // between them return the same object.
    for (const Ref<SceneObject>& copy : pool)
        if (!copy->activeInHierarchy()) return *copy;
    return grow(pool, from);
}

SceneObject& ObjectPooling::grow(Pool& pool, const ObjectTemplate* from) {
    // With poolAmount 0 an unset template passes onCreate and throws only at the first request for
    // its colour.
    if (!from) throw MissingReferenceError("an animal template reference that is not set");
    SceneObject& copy = instantiate(*from, {}, Quat{}, &object());
    pool.push_back(&copy);
    // Both prefilled and late copies must start inactive, or take would pass over them as in use.
    copy.setActive(false);
    return copy;
}

} // namespace tapfall
