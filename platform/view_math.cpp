/*
 * Builds the matrices that take a point from an object's own space to clip space, composing each
 * from small single-purpose matrices. A new Mat4 is the identity, so the helpers write only the
 * entries that differ from it. Vectors are columns, so in a product the rightmost matrix acts
 * first.
 */
#include "platform/view_math.h"

#include "engine/camera.h"
#include "engine/scene_object.h"

#include <cmath>
#include <numbers>

namespace tapfall {

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.at(r, k) * b.at(k, c);
            out.at(r, c) = sum;
        }
    return out;
}

Vec4 operator*(const Mat4& a, Vec4 v) {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4] = {};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            out[r] += a.at(r, k) * in[k];
    return {out[0], out[1], out[2], out[3]};
}

namespace {
// The rotation's matrix: its columns are the rotated axes.
Mat4 rotationMatrix(Quat q) {
    Mat4 out;
    const Vec3 axes[3] = {q.rotate({1, 0, 0}), q.rotate({0, 1, 0}), q.rotate({0, 0, 1})};
    for (int c = 0; c < 3; ++c) {
        out.at(0, c) = axes[c].x;
        out.at(1, c) = axes[c].y;
        out.at(2, c) = axes[c].z;
    }
    return out;
}

Mat4 translation(Vec3 t) {
    Mat4 out;
    out.at(0, 3) = t.x;
    out.at(1, 3) = t.y;
    out.at(2, 3) = t.z;
    return out;
}

Mat4 scaling(Vec3 s) {
    Mat4 out;
    out.at(0, 0) = s.x;
    out.at(1, 1) = s.y;
    out.at(2, 2) = s.z;
    return out;
}
} // namespace

// Scale must act first, along the object's own axes, then rotation, then position; in another
// order the position would itself be rotated or scaled.
Mat4 modelMatrix(const SceneObject& object) {
    return translation(object.position()) * rotationMatrix(object.rotation()) *
           scaling(object.lossyScale());
}

Mat4 viewMatrix(const Camera& camera) {
    // Into the camera's own axes, then z turned round: the engine's cameras look along +z,
    // GL's along -z.
    return scaling({1, 1, -1}) * rotationMatrix(camera.object().rotation().inverse()) *
           translation(camera.object().position() * -1);
}

Mat4 projectionMatrix(const Camera& camera, float aspect) {
    const float n = camera.nearClip, f = camera.farClip;
    Mat4 out;
    if (camera.orthographic) {
        const float top = camera.orthographicSize, right = top * aspect;
        out.at(0, 0) = 1 / right;
        out.at(1, 1) = 1 / top;
        // Maps depth n to -1 and f to 1: with n = 1 and f = 3, a point at z = -1 gives 1 - 2 = -1.
        // The two distances must differ.
        out.at(2, 2) = -2 / (f - n);
        out.at(2, 3) = -(f + n) / (f - n);
        return out;
    }
    // Dividing by 360 halves the angle and turns degrees into radians: a field of view of 90 gives
    // tan(45°) = 1, so cot = 1.
    const float cot = 1 / std::tan(camera.fieldOfView * std::numbers::pi_v<float> / 360);
    out.at(0, 0) = cot / aspect;
    out.at(1, 1) = cot;
    out.at(2, 2) = -(f + n) / (f - n);
    out.at(2, 3) = -2 * f * n / (f - n);
    out.at(3, 2) = -1;
    // Clears the identity's 1, so that w becomes exactly -z, the distance ahead by which GL
    // divides.
    out.at(3, 3) = 0;
    return out;
}

} // namespace tapfall
