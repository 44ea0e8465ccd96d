/*
 * Describes the mesh and sprite renderers to the class registry, and converts mesh shapes to and
 * from their names in scene data. When an object's activity changes, its renderer hands itself and
 * the new state to the game's draw list.
 */
#include "engine/render.h"

#include "engine/game.h"

#include <array>
#include <string_view>
#include <utility>

namespace tapfall {

namespace {
// A template because each builder is tied to its own class, while the members named here belong to
// the shared base.
template <class T>
void describeRenderer(ClassBuilder<T>& c) {
    c.field("enabled", &Renderer::enabled);
    c.field("color", &Renderer::color);
}

// Serves reading and writing alike, so a shape without a row can be neither read nor written by
// name.
constexpr std::array<std::pair<std::string_view, PrimitiveMesh>, 4> kMeshNames{{
    {"box", PrimitiveMesh::Box},
    {"sphere", PrimitiveMesh::Sphere},
    {"capsule", PrimitiveMesh::Capsule},
    {"plane", PrimitiveMesh::Plane},
}};
} // namespace

void MeshRenderer::describe(ClassBuilder<MeshRenderer>& c) {
    describeRenderer(c);
    c.field("mesh", &MeshRenderer::mesh);
    c.field("material", &MeshRenderer::material);
}
TAPFALL_REGISTER(MeshRenderer)

void MeshRenderer::onObjectActivity(bool active) {
    game().drawList().update(*this, active);
}

void SpriteRenderer::describe(ClassBuilder<SpriteRenderer>& c) {
    describeRenderer(c);
    c.field("sprite", &SpriteRenderer::sprite);
    c.field("sortingOrder", &SpriteRenderer::sortingOrder);
    c.field("flipX", &SpriteRenderer::flipX);
}
TAPFALL_REGISTER(SpriteRenderer)

void SpriteRenderer::onObjectActivity(bool active) {
    game().drawList().update(*this, active);
}

// Matches the exact spelling, so "Box" fails where "box" gives PrimitiveMesh::Box; on failure
// `out` is left unchanged.
bool FieldCodec<PrimitiveMesh>::read(const JsonValue& v, DataContext&, PrimitiveMesh& out,
                                     std::string&) {
    for (const auto& [name, mesh] : kMeshNames)
        if (v.isString() && v.string() == name) {
            out = mesh;
            return true;
        }
    return false;
}

void FieldCodec<PrimitiveMesh>::write(PrimitiveMesh v, ValueWriter& w) {
    for (const auto& [name, mesh] : kMeshNames)
        if (v == mesh) {
            w.string(name);
            return;
        }
    w.null();
}

} // namespace tapfall
