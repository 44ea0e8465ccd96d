#pragma once
// The primitive meshes as triangles, in the sizes of the matching colliders: a box of 1 unit
// on each side, a sphere 1 unit across, a capsule 2 units tall and 1 across (along y), and a
// plane of 10 × 10 units lying in x and z, facing +y. All centred on their object.

#include "engine/math.h"
#include "engine/render.h"

#include <cstdint>
#include <vector>

namespace tapfall {

struct MeshVertex {
    Vec3 position;
    Vec3 normal; // unit length, pointing out
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices; // three per triangle, counter-clockwise from outside
};

MeshData primitiveMesh(PrimitiveMesh mesh);

} // namespace tapfall
