#pragma once
// What a frame draws, kept up to date by the drawn components themselves: mesh and sprite
// renderers, panels, buttons and labels join it when their object becomes active in the
// hierarchy and leave it when it goes inactive or is destroyed. The renderer reads it in the
// order a walk of the scene tree would meet the components (roots in order, parents before
// children, components in attachment order), without walking the tree or testing types each
// frame: the order is worked out again only after something joined, left or moved in the
// tree. A disabled renderer stays listed; the renderer skips it.
//
// The cameras are on it too, so that finding the main camera (for the frame, and for each tap)
// needs no walk of the tree either.
//
// It also tells the renderer when a scene has been loaded, so that the scene's images are
// ready before its first frame is drawn. Headless runs keep the list all the same.

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

namespace tapfall {

class Game;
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
    explicit DrawList(Game& game) : game_(game) {}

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
    // An object moved to another parent or a root's place among the roots changed.
    void treeChanged() { stale_ = true; }

    // The game has entered a scene (its content is read, its objects built): the listener,
    // set by a renderer, loads what the scene's drawing needs.
    void setSceneLoadedListener(std::function<void()> listener) {
        sceneLoaded_ = std::move(listener);
    }
    void sceneLoaded() const {
        if (sceneLoaded_) sceneLoaded_();
    }

private:
    enum class Kind { Mesh, Sprite, Panel, Button, Label, Camera };
    void change(const Component& c, Kind kind, bool active);
    void refresh();

    Game& game_;
    std::unordered_map<const Component*, Kind> members_;
    std::unordered_map<const SceneObject*, int> objects_; // members on each object
    std::vector<const MeshRenderer*> meshes_;
    std::vector<const SpriteRenderer*> sprites_;
    std::vector<UiElement> ui_;
    std::vector<Camera*> cameras_;
    bool stale_ = false;
    std::function<void()> sceneLoaded_;
};

} // namespace tapfall
