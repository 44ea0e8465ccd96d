#include "engine/render.h"

#include "engine/game.h"

#include <array>
#include <string_view>
#include <utility>

namespace tapfall {

namespace {
template <class T>
void describeRenderer(ClassBuilder<T>& c) {
    c.field("enabled", &Renderer::enabled);
    c.field("color", &Renderer::color);
}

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

bool FieldCodec<PrimitiveMesh>::check(const nlohmann::json& v, DataContext&, std::string&) {
    for (const auto& [name, mesh] : kMeshNames)
        if (v == name) return true;
    return false;
}

void FieldCodec<PrimitiveMesh>::read(PrimitiveMesh& out, const nlohmann::json& v,
                                     const BuildContext&) {
    for (const auto& [name, mesh] : kMeshNames)
        if (v == name) out = mesh;
}

nlohmann::json FieldCodec<PrimitiveMesh>::write(PrimitiveMesh v) {
    for (const auto& [name, mesh] : kMeshNames)
        if (v == mesh) return name;
    return nullptr;
}

} // namespace tapfall
