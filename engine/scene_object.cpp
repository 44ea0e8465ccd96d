/*
 * Implements the transform side of scene objects around a cached world pose. Setters change local
 * values and mark the pose stale down the tree; the next read works it out again through the
 * parents. World setters convert into the parent's space first, and setParent uses them to hold an
 * object in place while the graph relinks it.
 */
#include "engine/game.h"

#include <algorithm>

namespace tapfall {

const ClassInfo& Component::classInfo() const {
    // typeid on *this gives the most derived class, so every concrete component class must be
    // registered or this throws.
    const ClassInfo* info = Registry::global().find(typeid(*this));
    if (!info) throw std::logic_error("component class not registered");
    return *info;
}

const std::string& Component::className() const {
    return classInfo().name;
}

// Under an inactive parent just the object's own flag changes: updateActivity finds the hierarchy
// state the same and runs no steps.
void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    game().graph_.updateActivity(*this);
}

void showExactly(const std::vector<Ref<SceneObject>>& objects, bool shown) {
    // Empty references are passed over. The test uses the object's own flag, so one hidden through
    // its parent still counts as shown.
    for (const Ref<SceneObject>& o : objects)
        if (o && o->activeSelf() != shown) o->setActive(shown);
}

void SceneObject::setParent(SceneObject* parent) {
    if (parent == parent_) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return; // an object cannot go under its own child
    // Read before relinking, since the world pose depends on the old parent.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();
    game().graph_.reparent(*this, parent);
    setPosition(worldPosition);
    setRotation(worldRotation);
    const Vec3 parentScale = parent ? parent->lossyScale() : Vec3::one();
    // World scale 6 under a parent of scale 2 gives local 3; on an axis where the parent's scale
    // is 0, the world value is kept as the local one.
    auto divide = [](float a, float b) { return b == 0 ? a : a / b; };
    setLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)});
    // Runs after the pose is restored, so scripts started by the move read the kept position.
    game().graph_.updateActivity(*this);
    game().drawList().treeChanged(*this);
}

void SceneObject::moved() {
    // Most moves find the pose out of date already (nothing read it since the last move).
    if (!worldStale_) worldChanged();
    game().objectMoved(*this);
}

void SceneObject::worldChanged() {
    if (worldStale_) return;
    worldStale_ = true;
    for (SceneObject* c : children_)
        c->worldChanged();
}

// The position goes through each parent's own transform, as a walk up the parents would, so
// that a kept position is the same to the last bit as one worked out afresh.
const SceneObject::WorldPose& SceneObject::worldPose() const {
    if (!worldStale_) return world_;
    if (parent_) {
        // This also freshens the parent, and so on up to the root, which keeps the rule
        // worldChanged relies on: no fresh pose lies below a stale one.
        const WorldPose& up = parent_->worldPose();
        world_ = {parent_->transformPoint(localPosition_), up.rotation * localRotation_,
                  up.scale * localScale_};
    } else {
        world_ = {localPosition_, localRotation_, localScale_};
    }
    worldStale_ = false;
    return world_;
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Vec3 SceneObject::transformPoint(Vec3 local) const {
    // Scale, then rotation, then offset: with no rotation, local x 1 at scale 2 and position 5
    // gives 7, which the parent then transforms in turn.
    const Vec3 here = localRotation_.rotate(local * localScale_) + localPosition_;
    return parent_ ? parent_->transformPoint(here) : here;
}

Vec3 SceneObject::position() const {
    return worldPose().position;
}

void SceneObject::setPosition(Vec3 world) {
    if (!parent_) {
        setLocalPosition(world);
        return;
    }
    // Undoes the parent's offset, rotation and scale in that order: world x 16 under an unrotated
    // parent at 10 with scale 2 gives 6, then local 3.
    const Vec3 relative = parent_->rotation().inverse().rotate(world - parent_->position());
    const Vec3 s = parent_->lossyScale();
    // On an axis of scale 0 no local value can reach the target, so 0 is used instead of dividing.
    auto divide = [](float a, float b) { return b == 0 ? 0 : a / b; };
    setLocalPosition({divide(relative.x, s.x), divide(relative.y, s.y), divide(relative.z, s.z)});
}

Quat SceneObject::rotation() const {
    return worldPose().rotation;
}

void SceneObject::setRotation(Quat world) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    setLocalRotation(parent_ ? parent_->rotation().inverse() * world : world);
}

Vec3 SceneObject::lossyScale() const {
    return worldPose().scale;
}

} // namespace tapfall
