#pragma once
// What the renderer draws, as data: primitive meshes with a material colour for 3D, sprites
// for 2D. Drawn by the desktop player; headless runs keep the data only. Each renderer is on
// the game's draw list while its object is active.

#include "engine/field_codec.h"

namespace tapfall {

enum class PrimitiveMesh { Box, Sphere, Capsule, Plane };

// The base of everything drawn in the world; a disabled renderer is not drawn.
class Renderer : public Component {
public:
    bool enabled = true;
    Color color{1, 1, 1, 1}; // multiplies the material's or sprite's own colour
};

class MeshRenderer : public Renderer {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    const Material* material = nullptr;
    static void describe(ClassBuilder<MeshRenderer>& c);

private:
    void onObjectActivity(bool active) override;
};

class SpriteRenderer : public Renderer {
public:
    const Sprite* sprite = nullptr;
    int sortingOrder = 0; // higher is drawn on top
    bool flipX = false;
    static void describe(ClassBuilder<SpriteRenderer>& c);

private:
    void onObjectActivity(bool active) override;
};

template <>
struct FieldCodec<PrimitiveMesh> {
    static std::string expected() { return "\"box\", \"sphere\", \"capsule\" or \"plane\""; }
    static std::string schema() { return R"({"enum": ["box", "sphere", "capsule", "plane"]})"; }
    static bool read(const JsonValue& v, DataContext&, PrimitiveMesh& out, std::string&);
    static void write(PrimitiveMesh v, ValueWriter& w);
};

} // namespace tapfall
