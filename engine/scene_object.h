#pragma once
// Scene objects and the components attached to them. A scene object is its own transform:
// local position, rotation and scale relative to its parent. It keeps its world pose once
// worked out, until its own transform, a parent's, or its parent changes, so that reading
// where a drawn object is costs no climb through its parents each frame.

#include "engine/entity.h"
#include "engine/math.h"
#include "engine/ui_rect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tapfall {

class SceneObject;
struct ClassInfo;

class Component : public Entity {
public:
    SceneObject& object() const { return *object_; }
    // The registered class of this component ("CoinsManager", "TextLabel", ...).
    const ClassInfo& classInfo() const;
    const std::string& className() const;

protected:
    // For engine components that live in a service (colliders, bodies): attached to their
    // object, the object became active or inactive in the hierarchy, and about to be
    // destroyed. Scripts have their own steps instead.
    virtual void onAttach() {}
    virtual void onObjectActivity(bool /*active*/) {}
    virtual void onRemove() {}

private:
    friend class SceneGraph; // links a component to its object and tells it of its life
    SceneObject* object_ = nullptr;
};

class SceneObject : public Entity {
public:
    const std::string& name() const { return name_; }
    // Copying or moving, never both: a scene load sets both for every object.
    void setName(const std::string& name) { name_ = name; }
    void setName(std::string&& name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    void setTag(std::string&& tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Showing and hiding. Runs the creation, enable and disable steps of the scripts whose
    // state changes, inside this call, and ends the routines of every script that goes
    // inactive.
    void setActive(bool active);

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Moves this object under a new parent (nullptr: a root of its scene), keeping its
    // world position, rotation and scale.
    void setParent(SceneObject* parent);
    // The object path from its root, "Parent/Child".
    std::string path() const;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        moved();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat r) {
        localRotation_ = r;
        moved();
    }
    // Turns the object by `degrees` about one of its own axes (a unit vector in local space),
    // after its own rotation: one sine and cosine, where a turn given as Euler angles takes
    // three.
    void rotateAbout(Vec3 axis, float degrees) {
        setLocalRotation(localRotation_ * Quat::axisAngle(axis, degrees));
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        moved();
    }
    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 lossyScale() const;
    // A point given in this object's local space, in world space.
    Vec3 transformPoint(Vec3 local) const;

    // Placement on the UI canvas, for objects that are UI elements.
    const std::optional<UiRect>& rect() const { return rect_; }
    void setRect(std::optional<UiRect> rect) { rect_ = rect; }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The first attached component of type T (enabled or not), or nullptr.
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Attaches a new component at run time; its creation step runs now if the object is
    // active.
    template <class T>
    T& addComponent();

    bool keptAlive() const { return keptAlive_; }
    bool destroyRequested() const { return destroyRequested_; }

private:
    friend class SceneGraph; // the links between objects, their flags and their components
    // Marks the world pose out of date, here and below, and tells the physics worlds, which
    // bring colliders up to date before their next use.
    void moved();
    // Marks the world pose of this object and of its descendants out of date. A pose out of
    // date has every pose below it out of date too, so the marking stops where it finds one.
    void worldChanged();

    // The position, rotation and scale in the world.
    struct WorldPose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    const WorldPose& worldPose() const;

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool keptAlive_ = false;
    bool destroyRequested_ = false;
    bool destroyed_ = false;         // marked destroyed, out of the scene, not freed yet
    mutable bool worldStale_ = true; // world_ is to be worked out again before it is read
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    std::optional<UiRect> rect_;
    std::vector<std::unique_ptr<Component>> components_;
    // Where the object stands in the tree, kept by the scene graph: its place among its
    // parent's children (or among the held roots) and how many parents it has.
    std::uint32_t siblingIndex_ = 0;
    std::uint32_t depth_ = 0;
    mutable WorldPose world_;
};

// Shows every present object of `objects` when `shown`, hides it otherwise; one already so is
// left as it is, so its activation steps do not run again.
void showExactly(const std::vector<Ref<SceneObject>>& objects, bool shown);

} // namespace tapfall
