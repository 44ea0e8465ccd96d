#pragma once
// What a frame draws, kept up to date by the drawn components themselves: mesh and sprite
// renderers, panels, buttons and labels join it when their object becomes active in the
// hierarchy and leave it when it goes inactive or is destroyed. The renderer reads it in the
// scene graph's tree order (SceneGraph::inTreeOrder: roots in order, parents before children;
// components in attachment order), without walking the tree or testing types each frame: the
// objects it holds keep their order from one frame to the next, and only those that joined or
// moved since are put in their places. Later is on top: input looks for the UI element under
// a tap from the end of the list. A disabled renderer stays listed; the renderer skips it.
//
// The cameras are on it too, so that finding the main camera (for the frame, and for each tap)
// needs no walk of the tree either. Headless runs keep the list all the same.

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace tapfall {

class SceneObject;
class Component;
class Camera;
class MeshRenderer;
class SpriteRenderer;
class Panel;
class Button;
class TextLabel;

class DrawList {
public:
    // A UI element: an object with a panel, a button or a label (the first of each kind).
    struct UiElement {
        const SceneObject* object = nullptr;
        const Panel* panel = nullptr;
        const Button* button = nullptr;
        const TextLabel* label = nullptr;
    };

    const std::vector<const MeshRenderer*>& meshes();
    const std::vector<const SpriteRenderer*>& sprites();
    const std::vector<UiElement>& uiElements();
    // The first camera on an object tagged "MainCamera", else the first camera; nullptr when no
    // camera is active. (One camera an object: the first attached.)
    Camera* mainCamera();

    // Called by the drawn components as their object's activity changes.
    void update(const MeshRenderer& c, bool active);
    void update(const SpriteRenderer& c, bool active);
    void update(const Panel& c, bool active);
    void update(const Button& c, bool active);
    void update(const TextLabel& c, bool active);
    void update(const Camera& c, bool active);
    // A root's place among the roots changed: every object is put in its place again.
    void treeChanged() {
        resort_ = true;
        stale_ = true;
        toPlace_.clear();
        toTakeOut_.clear();
    }
    // An object moved to another parent: it and its descendants are put in their places again.
    void treeChanged(const SceneObject& moved);

private:
    enum class Kind { Mesh, Sprite, Panel, Button, Label, Camera };
    void change(const Component& c, Kind kind, bool active);
    void refresh();
    void noteChange(const SceneObject& object, bool takeOut, bool place);
    void reorder();

    std::unordered_map<const Component*, Kind> members_;
    std::unordered_map<const SceneObject*, int> objects_; // members on each object
    std::vector<const MeshRenderer*> meshes_;
    std::vector<const SpriteRenderer*> sprites_;
    std::vector<UiElement> ui_;
    std::vector<Camera*> cameras_;
    std::vector<const SceneObject*> order_; // the objects above, in tree order once reordered
    // Since the last reorder: objects to put in their places (they joined or moved), and
    // objects to take out (they left or moved). Only their addresses are read until then:
    // one that left may be gone.
    std::vector<const SceneObject*> toPlace_;
    std::vector<const SceneObject*> toTakeOut_;
    bool resort_ = false;
    bool stale_ = false;
};

} // namespace tapfall
