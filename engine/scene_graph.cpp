/*
 * Maintains the links, sibling indexes, depths and activity flags of the object tree, which
 * inTreeOrder and the searches then read. Activity changes flow down from updateActivity to
 * components and children. Destruction goes in stages: the tree is collected parents first, marked
 * destroyed, dropped from roots_ and finally freed.
 */
#include "engine/scene_graph.h"

#include "engine/script_lists.h"

#include <algorithm>

namespace tapfall {

// A script on an inactive object gets nothing here; updateActivity starts it once the object
// becomes active. An engine component is told of its attachment either way.
void SceneGraph::finishAttach(Component& component) {
    const bool active = component.object().activeInHierarchy_;
    if (auto* script = dynamic_cast<Script*>(&component)) {
        if (active) scripts_.becameActive(*script);
    } else {
        component.onAttach();
        if (active) component.onObjectActivity(true);
    }
}

void SceneGraph::removeRoot(SceneObject& object) {
    unlinkFrom(roots_, object);
}

// Does nothing when the object is not in the list. Removing B from A, B, C, D moves C to index 1
// and D to 2, while B keeps its old index until the caller links it elsewhere.
void SceneGraph::unlinkFrom(std::vector<SceneObject*>& siblings, SceneObject& object) {
    const auto it = std::find(siblings.begin(), siblings.end(), &object);
    if (it == siblings.end()) return;
    const auto from = static_cast<std::size_t>(it - siblings.begin());
    siblings.erase(it);
    renumber(siblings, from);
}

void SceneGraph::renumber(std::vector<SceneObject*>& siblings, std::size_t from) {
    for (std::size_t i = from; i < siblings.size(); ++i)
        siblings[i]->siblingIndex_ = static_cast<std::uint32_t>(i);
}

void SceneGraph::setDepth(SceneObject& object, std::uint32_t depth) {
    object.depth_ = depth;
    for (SceneObject* c : object.children_)
        setDepth(*c, depth + 1);
}

// The new parent must not lie inside the object's own tree, which setParent checks. Activity flags
// are left alone, so the caller has to run updateActivity afterwards.
void SceneGraph::reparent(SceneObject& object, SceneObject* parent) {
    // The old parent_ tells which list holds the object, so unlinking comes before it is
    // overwritten.
    if (object.parent_)
        unlinkFrom(object.parent_->children_, object);
    else
        removeRoot(object);
    object.parent_ = parent;
    if (parent) {
        object.siblingIndex_ = static_cast<std::uint32_t>(parent->children_.size());
        parent->children_.push_back(&object);
        // The flag counts on roots; clearing it means the object is an ordinary scene root if it
        // is later moved back to the top.
        object.keptAlive_ = false;
        setDepth(object, parent->depth_ + 1);
    } else {
        addRoot(object);
        setDepth(object, 0);
    }
    object.worldChanged();
}

bool SceneGraph::inTreeOrder(const SceneObject& a, const SceneObject& b) {
    const SceneObject* x = &a;
    const SceneObject* y = &b;
    // Up to the same depth first: a parent comes before its children.
    while (x->depth_ > y->depth_)
        x = x->parent_;
    // Here a has climbed to b's depth. Meeting b means that a is b itself or lies below it, so a
    // does not come first.
    if (x == y) return false;
    while (y->depth_ > x->depth_)
        y = y->parent_;
    if (x == y) return true;
    // Then up to the children of one parent, or to two roots.
    while (x->parent_ != y->parent_) {
        x = x->parent_;
        y = y->parent_;
    }
    // roots_ mixes both kinds of root, so the flag is compared before the index: a kept root at
    // index 0 still comes after a scene root at index 1.
    if (!x->parent_ && x->keptAlive_ != y->keptAlive_) return y->keptAlive_;
    return x->siblingIndex_ < y->siblingIndex_;
}

void SceneGraph::keepAlive(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent_)
        root = root->parent_;
    root->keptAlive_ = true;
}

// Two passes keep the held order within both groups. The result is a separate list, so changes to
// roots_ do not disturb a caller walking it.
std::vector<SceneObject*> SceneGraph::roots() const {
    std::vector<SceneObject*> out;
    out.reserve(roots_.size());
    for (SceneObject* r : roots_)
        if (!r->keptAlive_ && !r->destroyed_) out.push_back(r);
    for (SceneObject* r : roots_)
        if (r->keptAlive_ && !r->destroyed_) out.push_back(r);
    return out;
}

// For "A/B/C" the search looks for roots named A with "B/C" left over, and backs out to the next A
// if that tail fails. Inactive objects are found too, and a trailing slash is ignored.
SceneObject* SceneGraph::findByPath(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // npos + 1 wraps to 0, so without this test a path with no slash would become its own
    // remainder.
    const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    // Names may repeat: try every object with the name until the rest of the path matches.
    auto search = [&](auto& self, const std::vector<SceneObject*>& level, std::string_view name,
                      std::string_view tail) -> SceneObject* {
        for (SceneObject* o : level) {
            if (o->name_ != name) continue;
            if (tail.empty()) return o;
            const auto cut = tail.find('/');
            const std::string_view next = tail.substr(0, cut);
            const std::string_view after =
                cut == std::string_view::npos ? "" : tail.substr(cut + 1);
            if (SceneObject* hit = self(self, o->children_, next, after)) return hit;
        }
        return nullptr;
    };
    if (path.empty()) return nullptr;
    return search(search, roots(), first, rest);
}

std::vector<SceneObject*> SceneGraph::findObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    auto visit = [&](auto& self, SceneObject* o) -> void {
        // Nothing below an inactive object can be active, so the whole branch is skipped.
        if (!o->activeInHierarchy_) return;
        if (o->tag_ == tag) out.push_back(o);
        for (SceneObject* c : o->children_)
            self(self, c);
    };
    for (SceneObject* r : roots())
        visit(visit, r);
    return out;
}

void SceneGraph::updateActivity(SceneObject& object) {
    const bool active =
        object.activeSelf_ && (!object.parent_ || object.parent_->activeInHierarchy_);
    // Descendants depend on this flag and their own, so an unchanged flag ends the walk. Showing a
    // parent therefore starts a child whose own flag is set, but stops at one hidden by itself.
    if (active == object.activeInHierarchy_) return;
    // Set before any step runs, so scripts and components added by them see the new state.
    object.activeInHierarchy_ = active;
    // Scripts may add components while their steps run: walk by index.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (auto* script = dynamic_cast<Script*>(&c)) {
            if (active)
                scripts_.becameActive(*script);
            else
                scripts_.becameInactive(*script);
        } else {
            c.onObjectActivity(active);
        }
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        updateActivity(*object.children_[i]);
}

void SceneGraph::deactivate(SceneObject& object) {
    // Disabled first, as a hidden object would be.
    if (!object.activeInHierarchy_) return;
    object.activeSelf_ = false;
    updateActivity(object);
}

bool SceneGraph::requestDestroy(SceneObject& object) {
    if (object.destroyRequested_) return false;
    object.destroyRequested_ = true;
    return true;
}

void SceneGraph::collectTree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (SceneObject* c : object.children_)
        collectTree(*c, out);
}

// The span must not be empty and must start with the tree's root, as collectTree yields it.
// Everything is marked before the first onRemove call, so those calls meet a tree already wholly
// destroyed.
void SceneGraph::markDestroyed(std::span<SceneObject* const> tree) {
    for (SceneObject* o : tree) {
        o->destroyed_ = true;
        for (auto& c : o->components_)
            if (auto* s = dynamic_cast<Script*>(c.get())) ScriptLists::markDestroyed(*s);
    }
    // A root leaves the list of roots at the sweep; until then roots() passes over it.
    SceneObject& root = *tree.front();
    // A child leaves its parent at once and is not added to roots_. Its depth and pose are reset
    // because they were worked out through that parent.
    if (root.parent_) {
        unlinkFrom(root.parent_->children_, root);
        root.parent_ = nullptr;
        setDepth(root, 0);
        root.worldChanged();
    }
    for (SceneObject* o : tree)
        for (auto& c : o->components_)
            if (!dynamic_cast<Script*>(c.get())) c->onRemove();
}

void SceneGraph::dropDestroyedRoots() {
    // Reads the flag through the pointers, so this has to run before the objects are freed.
    std::erase_if(roots_, [](const SceneObject* o) { return o->destroyed_; });
    renumber(roots_, 0);
}

// children_ holds plain pointers and deleting an object does not delete its children, so the span
// must list every descendant once. Child links are cleared throughout before the first delete.
void SceneGraph::freeAll(std::span<SceneObject* const> objects) {
    for (SceneObject* o : objects)
        o->children_.clear();
    for (SceneObject* o : objects)
        delete o;
}

} // namespace tapfall
