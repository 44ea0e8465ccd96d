/*
 * Turns scene data into live objects in two passes. build recurses through the data, creating
 * objects and bare components and queuing a work_ entry per component; finish walks that queue to
 * assign fields and attach, then activates the roots. Neither work_ nor scopes_ is cleared
 * afterwards, so a builder serves one build.
 */
#include "engine/scene_builder.h"

#include "engine/content.h"
#include "engine/game.h"

namespace tapfall {

// Indexes may come in any order: index 3 in an empty scope makes four slots, with 0 to 2 null
// until their objects are built.
void SceneBuilder::Scope::add(std::size_t index, SceneObject& object) {
    if (index >= objects.size()) objects.resize(index + 1);
    objects[index] = &object;
}

SceneObject& SceneBuilder::build(const ObjectData& data, SceneObject* parent, Scope& scope) {
    // Objects start inactive so that no step runs before the whole file is built.
    SceneObject& object = game_.createBuilt(data.name, parent, data.active);
    object.setTag(data.tag);
    SceneGraph::place(object, data.position, data.rotation, data.scale);
    object.setRect(data.rect);
    if (!data.id.empty()) scope.add(data.idIndex, object);

    Scope* inner = &scope;
    const ObjectData* shape = &data;
    if (data.placed) {
        scopes_.push_back(std::make_unique<Scope>());
        // Queued work keeps this address, which stays valid when a nested placement makes scopes_
        // grow.
        inner = scopes_.back().get();
        shape = &data.placed->root;
        // The same object is registered twice: by its own id in the outer file, and by the
        // template root's id for references inside the copy.
        if (!shape->id.empty()) inner->add(shape->idIndex, object);
    }
    for (const ComponentData& c : shape->components) {
        std::unique_ptr<Component> component = c.cls->create();
        Component* raw = component.get();
        game_.linkComponent(object, std::move(component));
        const ComponentData* overrides = nullptr;
        for (const ComponentData& o : data.overrides)
            if (o.cls == c.cls) overrides = &o;
        work_.push_back({raw, &c, inner, overrides});
    }
    for (const ObjectData& child : shape->children)
        build(child, &object, *inner);
    return object;
}

void SceneBuilder::finish(std::span<SceneObject* const> built) {
    for (const FieldWork& w : work_) {
        for (const FieldData& f : w.data->fields)
            f.field->assign(*w.component, f.value, *w.scope);
        if (w.overrides)
            for (const FieldData& f : w.overrides->fields)
                f.field->assign(*w.component, f.value, *w.scope);
        // Its own fields are set by now, but components later in the queue may not have theirs
        // yet.
        game_.finishAttach(*w.component);
    }
    // The roots were built inactive; now they take their authored state, which runs the
    // creation and enable steps of every active script in tree order.
    for (SceneObject* root : built)
        game_.activateBuilt(*root);
}

void SceneBuilder::buildScene(const SceneData& scene) {
    // FieldWork points at this scope, so it must outlive finish.
    Scope scope;
    std::vector<SceneObject*> roots;
    for (const ObjectData& root : scene.roots)
        roots.push_back(&build(root, nullptr, scope));
    finish(roots);
}

SceneObject& SceneBuilder::buildCopy(const ObjectTemplate& from, Vec3 position, Quat rotation,
                                     SceneObject* parent) {
    Scope scope;
    SceneObject& root = build(from.root, parent, scope);
    // The requested pose is in world space and is set before finish, so creation steps already see
    // it.
    if (parent) {
        root.setPosition(position);
        root.setRotation(rotation);
    } else {
        SceneGraph::place(root, position, rotation, root.localScale());
    }
    SceneObject* const built = &root;
    finish({&built, 1});
    return root;
}

} // namespace tapfall
