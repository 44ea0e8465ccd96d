#include "engine/scene_builder.h"

#include "engine/content.h"
#include "engine/game.h"

namespace tapfall {

const void* SceneBuilder::Scope::asset(AssetKind kind, const std::string& path) const {
    Content& content = game->content();
    switch (kind) {
    case AssetKind::Template:
        return &content.objectTemplate(path);
    case AssetKind::Sound:
        return &content.sound(path);
    case AssetKind::Sprite:
        return &content.sprite(path);
    case AssetKind::Material:
        return &content.material(path);
    case AssetKind::Sky:
        return &content.skyMaterial(path);
    }
    return nullptr;
}

SceneObject& SceneBuilder::build(const ObjectData& data, SceneObject* parent, Scope& scope) {
    // Objects start inactive so that no step runs before the whole file is built.
    SceneObject& object = game_.createBuilt(data.name, parent, data.active);
    object.setTag(data.tag);
    SceneGraph::place(object, data.position, Quat::fromEuler(data.rotation), data.scale);
    object.setRect(data.rect);
    if (!data.id.empty()) scope.ids[data.id] = &object;

    Scope* inner = &scope;
    const ObjectData* shape = &data;
    if (data.placed) {
        scopes_.push_back(std::make_unique<Scope>());
        inner = scopes_.back().get();
        inner->game = &game_;
        shape = &data.placed->root;
        if (!shape->id.empty()) inner->ids[shape->id] = &object;
    }
    for (const ComponentData& c : shape->components) {
        std::unique_ptr<Component> component = c.cls->create();
        Component* raw = component.get();
        game_.linkComponent(object, std::move(component));
        work_.push_back({raw, &c, inner});
    }
    for (const ObjectData& child : shape->children)
        build(child, &object, *inner);
    return object;
}

void SceneBuilder::finish(const std::vector<SceneObject*>& built) {
    for (const FieldWork& w : work_) {
        for (const auto& [name, value] : w.data->fields.items())
            w.data->cls->field(name)->assign(*w.component, value, *w.scope);
        game_.finishAttach(*w.component);
    }
    // The roots were built inactive; now they take their authored state, which runs the
    // creation and enable steps of every active script in tree order.
    for (SceneObject* root : built)
        game_.activateBuilt(*root);
}

void SceneBuilder::buildScene(const SceneData& scene) {
    Scope& scope = *scopes_.emplace_back(std::make_unique<Scope>());
    scope.game = &game_;
    std::vector<SceneObject*> roots;
    for (const ObjectData& root : scene.roots)
        roots.push_back(&build(root, nullptr, scope));
    finish(roots);
}

SceneObject& SceneBuilder::buildCopy(const ObjectTemplate& from, Vec3 position, Quat rotation,
                                     SceneObject* parent) {
    Scope& scope = *scopes_.emplace_back(std::make_unique<Scope>());
    scope.game = &game_;
    SceneObject& root = build(from.root, parent, scope);
    if (parent) {
        root.setPosition(position);
        root.setRotation(rotation);
    } else {
        SceneGraph::place(root, position, rotation, root.localScale());
    }
    finish({&root});
    return root;
}

} // namespace tapfall
