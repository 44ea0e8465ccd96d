/*
 * Scripts reach the engine through these thin forwards to the game, with the script itself passed
 * along as owner of its routines and delayed calls; only setEnabled changes state here.
 */
#include "engine/game.h"

namespace tapfall {

void Script::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the step runs, so onEnable and onDisable already see the new value.
    enabled_ = enabled;
    // Before creation, or while the object is inactive, only the flag changes;
    // ScriptLists::becameActive reads it later and runs onEnable then if it is set.
    if (!objectActive_ || !created_ || destroyed_) return;
    if (enabled)
        game().guard(*this, "onEnable", [this] { onEnable(); });
    else
        game().guard(*this, "onDisable", [this] { onDisable(); });
}

bool Script::isActiveAndEnabled() const {
    return enabled_ && objectActive_;
}

void Script::startRoutine(Routine routine) {
    game().startRoutine(*this, std::move(routine));
}

void Script::invoke(std::string_view op, double delay) {
    game().invoke(*this, op, delay);
}

SceneObject& Script::instantiate(const ObjectTemplate& from, Vec3 position, Quat rotation,
                                 SceneObject* parent) {
    return game().instantiate(from, position, rotation, parent);
}

void Script::destroy(SceneObject& target, double delay) {
    game().destroy(target, delay);
}

void Script::keepAlive(SceneObject& target) {
    game().keepAlive(target);
}

std::vector<SceneObject*> Script::findObjectsWithTag(std::string_view tag) const {
    return game().findObjectsWithTag(tag);
}

Time& Script::time() const {
    return game().time();
}
Log& Script::log() const {
    return game().log();
}
PreferencesStore& Script::store() const {
    return game().store();
}
Random& Script::random() const {
    return game().random();
}
SceneManager& Script::scenes() const {
    return game().scenes();
}
Input& Script::input() const {
    return game().input();
}
Device& Script::device() const {
    return game().device();
}

} // namespace tapfall
