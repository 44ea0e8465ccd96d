/*
 * Components report through the update overloads when their object's activity changes, and each
 * report goes into one membership map and a count per object, which only marks the ordered lists
 * stale. The accessors rebuild those lists by walking the scene tree from the game's roots, and
 * only when something has changed since the last walk. References they return keep their address,
 * but the contents are replaced by a later rebuild.
 */
#include "engine/draw_list.h"

#include "engine/camera.h"
#include "engine/game.h"
#include "engine/render.h"
#include "engine/ui.h"

namespace tapfall {

void DrawList::update(const MeshRenderer& c, bool active) {
    change(c, Kind::Mesh, active);
}
void DrawList::update(const SpriteRenderer& c, bool active) {
    change(c, Kind::Sprite, active);
}
void DrawList::update(const Panel& c, bool active) {
    change(c, Kind::Panel, active);
}
void DrawList::update(const Button& c, bool active) {
    change(c, Kind::Button, active);
}
void DrawList::update(const TextLabel& c, bool active) {
    change(c, Kind::Label, active);
}

void DrawList::update(const Camera& c, bool active) {
    change(c, Kind::Camera, active);
}

void DrawList::change(const Component& c, Kind kind, bool active) {
    const bool listed = members_.contains(&c);
    // A repeated report changes nothing, so the object's count cannot drift and no needless walk
    // is caused.
    if (listed == active) return;
    const SceneObject* object = &c.object();
    if (active) {
        members_.emplace(&c, kind);
        ++objects_[object];
    } else {
        members_.erase(&c);
        // The count is of listed components of every kind: with a panel and two labels it is 3,
        // and the object's entry goes only when the third leaves. The object must therefore still
        // be reachable from a component that is leaving.
        if (--objects_[object] == 0) objects_.erase(object);
    }
    stale_ = true;
}

const std::vector<const MeshRenderer*>& DrawList::meshes() {
    refresh();
    return meshes_;
}

const std::vector<const SpriteRenderer*>& DrawList::sprites() {
    refresh();
    return sprites_;
}

const std::vector<DrawList::UiElement>& DrawList::uiElements() {
    refresh();
    return ui_;
}

Camera* DrawList::mainCamera() {
    refresh();
    // The cameras are in walk order, so among several tagged ones the earliest in the tree wins.
    for (Camera* camera : cameras_)
        if (camera->object().compareTag("MainCamera")) return camera;
    return cameras_.empty() ? nullptr : cameras_.front();
}

// One walk of the active part of the tree, in drawing order, picking out the listed objects.
void DrawList::refresh() {
    if (!stale_) return;
    stale_ = false;
    meshes_.clear();
    sprites_.clear();
    ui_.clear();
    cameras_.clear();
    const auto visit = [&](auto& self, const SceneObject& o) -> void {
        // Ends the walk for the whole subtree, children included.
        if (!o.activeInHierarchy()) return;
        // Spares objects with nothing listed the scan of their components; their children are
        // still visited.
        if (objects_.contains(&o)) {
            UiElement element{&o};
            Camera* camera = nullptr;
            for (const auto& owned : o.components()) {
                const auto it = members_.find(owned.get());
                if (it == members_.end()) continue;
                Component* c = owned.get();
                switch (it->second) {
                case Kind::Mesh:
                    meshes_.push_back(static_cast<const MeshRenderer*>(c));
                    break;
                case Kind::Sprite:
                    sprites_.push_back(static_cast<const SpriteRenderer*>(c));
                    break;
                case Kind::Panel:
                    if (!element.panel) element.panel = static_cast<const Panel*>(c);
                    break;
                case Kind::Button:
                    if (!element.button) element.button = static_cast<const Button*>(c);
                    break;
                case Kind::Label:
                    if (!element.label) element.label = static_cast<const TextLabel*>(c);
                    break;
                case Kind::Camera:
                    if (!camera) camera = static_cast<Camera*>(c);
                    break;
                }
            }
            // Added before the children are visited, which puts a parent's element ahead of
            // theirs.
            if (element.panel || element.button || element.label) ui_.push_back(element);
            if (camera) cameras_.push_back(camera);
        }
        for (const SceneObject* child : o.children())
            self(self, *child);
    };
    for (const SceneObject* root : game_.roots())
        visit(visit, *root);
}

} // namespace tapfall
