/*
 * Only local placement is stored. World position, rotation and scale are worked out on request by
 * walking up the parent links, and the world setters turn their argument back into local values,
 * ending in the local setters, which call moved(). Reparenting relies on both directions: it reads
 * the world values under the old parent, changes the links, then writes them back under the new
 * one.
 */
#include "engine/game.h"

#include <algorithm>

namespace tapfall {

const ClassInfo& Component::classInfo() const {
    // typeid on the dereferenced object gives the most derived class, so the lookup uses the real
    // type rather than Component.
    const ClassInfo* info = Registry::global().find(typeid(*this));
    if (!info) throw std::logic_error("component class not registered");
    return *info;
}

const std::string& Component::className() const {
    return classInfo().name;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    game().graph_.updateActivity(*this);
}

void SceneObject::setParent(SceneObject* parent) {
    if (parent == parent_) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return; // an object cannot go under its own child
    // Taken before the links change, because these getters walk parent_, which still leads through
    // the old parent here.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        game().graph_.removeRoot(*this);
    }
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        keptAlive_ = false;
    } else {
        game().graph_.addRoot(*this);
    }
    setPosition(worldPosition);
    setRotation(worldRotation);
    const Vec3 parentScale = parent ? parent->lossyScale() : Vec3::one();
    // With a parent scale of 2, a world scale of 6 becomes a local 3; on an axis where the parent
    // scale is 0, the world value is kept.
    auto divide = [](float a, float b) { return b == 0 ? a : a / b; };
    setLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)});
    game().graph_.updateActivity(*this);
    game().drawList().treeChanged();
}

void SceneObject::moved() {
    game().objectMoved(*this);
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Vec3 SceneObject::transformPoint(Vec3 local) const {
    const Vec3 here = localRotation_.rotate(local * localScale_) + localPosition_;
    return parent_ ? parent_->transformPoint(here) : here;
}

Vec3 SceneObject::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void SceneObject::setPosition(Vec3 world) {
    if (!parent_) {
        setLocalPosition(world);
        return;
    }
    // Undoes the parent's offset, then its rotation, then its scale. With an unrotated parent at x
    // 10 scaled by 2, world x 14 gives local x 2.
    const Vec3 relative = parent_->rotation().inverse().rotate(world - parent_->position());
    const Vec3 s = parent_->lossyScale();
    auto divide = [](float a, float b) { return b == 0 ? 0 : a / b; };
    setLocalPosition({divide(relative.x, s.x), divide(relative.y, s.y), divide(relative.z, s.z)});
}

Quat SceneObject::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void SceneObject::setRotation(Quat world) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * world : world);
}

Vec3 SceneObject::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

} // namespace tapfall
