#pragma once
// Builds scene objects from checked scene data: the objects first, then their fields (so
// references may point anywhere in the same file), then the creation steps of the active
// ones, in tree order.

#include "engine/field_codec.h"

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace tapfall {

class Game;

class SceneBuilder {
public:
    explicit SceneBuilder(Game& game) : game_(game) {}

    void buildScene(const SceneData& scene);
    SceneObject& buildCopy(const ObjectTemplate& from, Vec3 position, Quat rotation,
                           SceneObject* parent);

private:
    // The objects of one file (a scene, or one copy of a template) with an id, by their place
    // among those of the file: what its references were decoded to.
    struct Scope : BuildContext {
        std::vector<SceneObject*> objects;
        SceneObject* objectAt(std::size_t index) const override { return objects[index]; }
        void add(std::size_t index, SceneObject& object);
    };
    struct FieldWork {
        Component* component;
        const ComponentData* data;
        const Scope* scope;
        const ComponentData* overrides; // a placed copy's values, applied last; or nullptr
    };

    SceneObject& build(const ObjectData& data, SceneObject* parent, Scope& scope);
    void finish(std::span<SceneObject* const> built);

    Game& game_;
    std::vector<std::unique_ptr<Scope>> scopes_; // of the templates placed in the file
    std::vector<FieldWork> work_;
};

} // namespace tapfall
