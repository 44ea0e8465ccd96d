#pragma once
// The matrices that put the world on the screen: an object's model matrix, and the main
// camera's view and projection in the GL convention (the view looks down -z; clip space
// from -1 to 1). They agree with Camera::screenPointToRay, so what is drawn under a point is
// what a tap there hits.

#include "engine/math.h"

#include <array>

namespace tapfall {

class Camera;
class SceneObject;

// Column-major, as GL takes it.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }
    friend Mat4 operator*(const Mat4& a, const Mat4& b);
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 1;
};
Vec4 operator*(const Mat4& a, Vec4 v);

// Translation · rotation · scale of the object in the world.
Mat4 modelMatrix(const SceneObject& object);
Mat4 viewMatrix(const Camera& camera);
// `aspect`: the width of the view over its height.
Mat4 projectionMatrix(const Camera& camera, float aspect);

} // namespace tapfall
