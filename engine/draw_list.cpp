/*
 * Keeps a register of the active drawn components and turns it, on demand, into one list per kind
 * in tree order. update() and treeChanged() just record what changed and set stale_; the sorting
 * waits for the next getter, whose refresh() runs reorder() and then refills the lists from
 * order_. objects_ counts the members on each object, so an object enters the order with its first
 * member and leaves with its last. Objects are held by address, so reorder() drops those that left
 * before it compares tree positions.
 */
#include "engine/draw_list.h"

#include "engine/camera.h"
#include "engine/render.h"
#include "engine/scene_graph.h"
#include "engine/ui.h"

#include <algorithm>

namespace tapfall {

// The overload fixes the Kind, and refresh() casts back by that Kind alone, so the two must agree.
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
    // A repeated report changes nothing; counted twice, it would leave the object listed after its
    // last member left.
    if (listed == active) return;
    const SceneObject* object = &c.object();
    if (active) {
        members_.emplace(&c, kind);
        if (++objects_[object] == 1) noteChange(*object, false, true);
    } else {
        members_.erase(&c);
        if (--objects_[object] == 0) {
            objects_.erase(object);
            noteChange(*object, true, false);
        }
    }
    // Set even when the object keeps its place: a button joining a panel's object takes the count
    // from 1 to 2, and ui_ must still be refilled.
    stale_ = true;
}

void DrawList::noteChange(const SceneObject& object, bool takeOut, bool place) {
    // A full sort is pending and starts from objects_, which already holds this change.
    if (resort_) return;
    if (takeOut) toTakeOut_.push_back(&object);
    if (place) toPlace_.push_back(&object);
    // A game that never draws (a headless run) never reorders: past this many changes,
    // sorting everything costs less than remembering them.
    if (toTakeOut_.size() + toPlace_.size() > 2 * objects_.size() + 64) treeChanged();
}

void DrawList::treeChanged(const SceneObject& moved) {
    const auto visit = [&](auto& self, const SceneObject& o) -> void {
        // An unlisted object is passed over, but its children are still visited, since they may be
        // listed.
        if (objects_.contains(&o)) noteChange(o, true, true);
        for (const SceneObject* child : o.children())
            self(self, *child);
    };
    visit(visit, moved);
    stale_ = true;
}

// The vector is refilled in place, so iterators into it do not outlive a change followed by
// another getter call.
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
    // Tags are read at each call, so a changed tag counts without marking the list stale.
    for (Camera* camera : cameras_)
        if (camera->object().compareTag("MainCamera")) return camera;
    return cameras_.empty() ? nullptr : cameras_.front();
}

// Brings the order up to date, then picks out each object's members.
void DrawList::refresh() {
    if (!stale_) return;
    stale_ = false;
    reorder();
    meshes_.clear();
    sprites_.clear();
    ui_.clear();
    cameras_.clear();
    for (const SceneObject* o : order_) {
        UiElement element{o};
        Camera* camera = nullptr;
        for (const auto& owned : o->components()) {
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
        if (element.panel || element.button || element.label) ui_.push_back(element);
        if (camera) cameras_.push_back(camera);
    }
}

// Takes out what left or moved, sorts what joined or moved, and merges it in: the objects
// that stayed keep their order, so a change costs a merge, not a sort of everything.
void DrawList::reorder() {
    const auto inTreeOrder = [](const SceneObject* a, const SceneObject* b) {
        return SceneGraph::inTreeOrder(*a, *b);
    };
    if (resort_) {
        resort_ = false;
        toPlace_.clear();
        toTakeOut_.clear();
        order_.clear();
        for (const auto& [object, count] : objects_)
            order_.push_back(object);
        std::sort(order_.begin(), order_.end(), inTreeOrder);
        return;
    }
    if (!toTakeOut_.empty()) {
        // Sorted by address for the binary search; nothing here reads the objects themselves.
        std::sort(toTakeOut_.begin(), toTakeOut_.end());
        std::erase_if(order_, [&](const SceneObject* o) {
            return std::binary_search(toTakeOut_.begin(), toTakeOut_.end(), o);
        });
        toTakeOut_.clear();
    }
    // Those that joined and left again since are not placed; one joined twice, once.
    std::sort(toPlace_.begin(), toPlace_.end());
    toPlace_.erase(std::unique(toPlace_.begin(), toPlace_.end()), toPlace_.end());
    // Must come before the sort by tree order, which reads the objects.
    std::erase_if(toPlace_, [&](const SceneObject* o) { return !objects_.contains(o); });
    std::sort(toPlace_.begin(), toPlace_.end(), inTreeOrder);
    const auto kept = static_cast<std::ptrdiff_t>(order_.size());
    order_.insert(order_.end(), toPlace_.begin(), toPlace_.end());
    toPlace_.clear();
    // Both halves are sorted, so a merge is needed just when the first newcomer belongs before the
    // last kept object: with A B D kept, C is merged in, while E stays at the end.
    if (kept > 0 && kept < static_cast<std::ptrdiff_t>(order_.size()) &&
        inTreeOrder(order_[static_cast<std::size_t>(kept)],
                    order_[static_cast<std::size_t>(kept) - 1]))
        std::inplace_merge(order_.begin(), order_.begin() + kept, order_.end(), inTreeOrder);
}

} // namespace tapfall
