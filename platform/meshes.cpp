#include "platform/meshes.h"

#include <numbers>

namespace tapfall {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// One flat quad: corner + u·s + v·t for s, t in [0, 1], facing `normal` (u × v).
void addQuad(MeshData& out, Vec3 corner, Vec3 u, Vec3 v, Vec3 normal) {
    const auto base = static_cast<std::uint16_t>(out.vertices.size());
    for (Vec3 p : {corner, corner + u, corner + u + v, corner + v})
        out.vertices.push_back({p, normal});
    for (int i : {0, 1, 2, 0, 2, 3})
        out.indices.push_back(static_cast<std::uint16_t>(base + i));
}

MeshData box() {
    MeshData out;
    // Each face by its normal and one edge; the other edge makes the pair face out.
    const Vec3 faces[6][2] = {
        {{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},
        {{0, -1, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}},  {{0, 0, -1}, {1, 0, 0}},
    };
    for (const auto& [n, u] : faces) {
        const Vec3 v = cross(n, u);
        addQuad(out, n * 0.5f - u * 0.5f - v * 0.5f, u, v, n);
    }
    return out;
}

// A sphere of radius 0.5 whose upper half is lifted by `stretch` and lower half lowered by
// it: a sphere for 0, a capsule of height 1 + 2·stretch otherwise.
MeshData roundShape(float stretch) {
    constexpr int kRings = 16, kSegments = 24; // kRings even: the equator is a ring
    MeshData out;
    for (int ring = 0; ring <= kRings; ++ring) {
        const float polar = kPi * static_cast<float>(ring) / kRings; // 0 at the top
        const float lift = ring < kRings / 2 ? stretch : ring > kRings / 2 ? -stretch : 0;
        for (int seg = 0; seg <= kSegments; ++seg) {
            const float around = 2 * kPi * static_cast<float>(seg) / kSegments;
            const Vec3 n{std::sin(polar) * std::cos(around), std::cos(polar),
                         std::sin(polar) * std::sin(around)};
            out.vertices.push_back({n * 0.5f + Vec3{0, lift, 0}, n});
        }
    }
    // The equator ring, split in two for the capsule's straight middle.
    if (stretch > 0) {
        const int equator = kRings / 2 * (kSegments + 1);
        for (int seg = 0; seg <= kSegments; ++seg) {
            MeshVertex& v = out.vertices[static_cast<std::size_t>(equator + seg)];
            v.position.y = stretch;
            out.vertices.push_back({{v.position.x, -stretch, v.position.z}, v.normal});
        }
    }
    auto quad = [&](int a, int b, int c, int d) {
        for (int i : {a, b, c, b, d, c})
            out.indices.push_back(static_cast<std::uint16_t>(i));
    };
    const int row = kSegments + 1;
    const int lowerEquator = (kRings + 1) * row; // the copy, when there is one
    for (int ring = 0; ring < kRings; ++ring)
        for (int seg = 0; seg < kSegments; ++seg) {
            int top = ring * row + seg;
            if (stretch > 0 && ring == kRings / 2) top = lowerEquator + seg;
            const int bottom = (ring + 1) * row + seg;
            quad(top, top + 1, bottom, bottom + 1);
        }
    if (stretch > 0)
        for (int seg = 0; seg < kSegments; ++seg) {
            const int top = kRings / 2 * row + seg, bottom = lowerEquator + seg;
            quad(top, top + 1, bottom, bottom + 1);
        }
    return out;
}

MeshData plane() {
    MeshData out;
    addQuad(out, {-5, 0, 5}, {10, 0, 0}, {0, 0, -10}, {0, 1, 0});
    return out;
}

} // namespace

MeshData primitiveMesh(PrimitiveMesh mesh) {
    switch (mesh) {
    case PrimitiveMesh::Box:
        return box();
    case PrimitiveMesh::Sphere:
        return roundShape(0);
    case PrimitiveMesh::Capsule:
        return roundShape(0.5f);
    case PrimitiveMesh::Plane:
        return plane();
    }
    return {};
}

} // namespace tapfall
