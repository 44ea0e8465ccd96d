#pragma once
// The scene graph: the loaded root objects, in order, with the links between objects and
// their children and components, the objects kept alive across scene loads, the searches by
// path and tag, and the spreading of an object's activity through its tree (which runs the
// creation, enable and disable steps of the scripts whose state changes). It keeps each
// object's place among its siblings and its depth, so that the order of any two objects in
// the tree can be told without walking it.

#include "engine/scene_object.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace tapfall {

class ScriptLists;

class SceneGraph {
public:
    explicit SceneGraph(ScriptLists& scripts) : scripts_(scripts) {}

    // A new object: a root (after the others), or the last child of `parent`; active in the
    // hierarchy when its parent is. The linking members are inline: a scene load calls them
    // once per object and component.
    void link(SceneObject& object, SceneObject* parent) {
        if (parent) {
            object.parent_ = parent;
            object.siblingIndex_ = static_cast<std::uint32_t>(parent->children_.size());
            object.depth_ = parent->depth_ + 1;
            parent->children_.push_back(&object);
        } else {
            addRoot(object);
        }
        object.activeInHierarchy_ = !parent || parent->activeInHierarchy_;
    }
    // The same for an object of a scene file or a template copy: it stays inactive in the
    // hierarchy, with its own flag as authored, until its whole file is built and
    // updateActivity runs on its roots.
    void linkBuilt(SceneObject& object, SceneObject* parent, bool activeSelf) {
        link(object, parent);
        object.activeInHierarchy_ = false;
        object.activeSelf_ = activeSelf;
    }
    // Sets the pose of a new object without telling the physics worlds: no collider is on
    // it yet, and one attached later is placed at its object's pose then.
    static void place(SceneObject& object, Vec3 position, Quat rotation, Vec3 scale) {
        object.localPosition_ = position;
        object.localRotation_ = rotation;
        object.localScale_ = scale;
        object.worldChanged(); // a copy's root is placed after its children are built
    }
    // A new component on its object, after the others.
    static void link(SceneObject& object, std::unique_ptr<Component> component) {
        component->object_ = &object;
        object.components_.push_back(std::move(component));
    }
    // A linked component's start: a script is created and enabled, an engine component is
    // told it is attached, at once if its object is active.
    void finishAttach(Component& component);
    void addRoot(SceneObject& object) {
        object.siblingIndex_ = static_cast<std::uint32_t>(roots_.size());
        object.depth_ = 0;
        roots_.push_back(&object);
    }
    void removeRoot(SceneObject& object);
    // Moves the object, with its tree, to the end of a new parent's children (nullptr: of the
    // roots). Its local transform stays as it is: keeping its world pose is the caller's.
    void reparent(SceneObject& object, SceneObject* parent);
    // True when a walk of the loaded tree meets `a` before `b`: the scene's roots in order,
    // then those kept alive, each parent before its children, children in order. It is the
    // order of drawing, so what comes later is on top: drawn over what came before, and the
    // first to take a tap.
    static bool inTreeOrder(const SceneObject& a, const SceneObject& b);
    // Keeps the object's root alive across scene loads.
    static void keepAlive(SceneObject& object);

    // Every loaded root object, in order: the scene's, then those kept alive.
    std::vector<SceneObject*> roots() const;
    // The roots as they are held, those marked destroyed included (a scene change walks them).
    const std::vector<SceneObject*>& heldRoots() const { return roots_; }
    SceneObject* findByPath(std::string_view path) const;
    std::vector<SceneObject*> findObjectsWithTag(std::string_view tag) const; // active only

    // Brings the object's active-in-hierarchy flag, and its tree's, up to date with its own
    // flag and its parent's.
    void updateActivity(SceneObject& object);
    // Takes the object out of the scene as the first part of its destruction.
    void deactivate(SceneObject& object);
    // Claims the object for destruction; false when it already was.
    static bool requestDestroy(SceneObject& object);

    // The object and its descendants, parents first, appended to `out`.
    static void collectTree(SceneObject& object, std::vector<SceneObject*>& out);
    // Marks a tree (its root first) destroyed, objects and scripts, takes the root from its
    // parent and tells the engine components of the tree that they are removed.
    static void markDestroyed(std::span<SceneObject* const> tree);
    static bool isDestroyed(const SceneObject& object) { return object.destroyed_; }
    void dropDestroyedRoots();
    // Frees objects marked destroyed; children are freed through their root.
    static void freeAll(std::span<SceneObject* const> objects);

private:
    // Takes the object from its siblings (or from the roots), moving up those after it.
    static void unlinkFrom(std::vector<SceneObject*>& siblings, SceneObject& object);
    static void renumber(std::vector<SceneObject*>& siblings, std::size_t from);
    static void setDepth(SceneObject& object, std::uint32_t depth);

    ScriptLists& scripts_;
    std::vector<SceneObject*> roots_;
};

} // namespace tapfall
