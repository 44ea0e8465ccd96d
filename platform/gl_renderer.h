#pragma once
// Draws a frame of the game with OpenGL ES 2.0 (the subset WebGL 1 has): the sky, the 3D
// meshes and the 2D sprites seen by the main camera, then the UI on the 1080 × 1920 canvas.
// The window is the game's whole screen: the sky and the world fill it, the canvas sits in
// it letterboxed, and UI elements anchored to the screen reach its edges.

#include "platform/font_atlas.h"
#include "platform/view_math.h"

#include <GLES2/gl2.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tapfall {

class Camera;
class Game;
class SceneObject;
struct Sprite;

struct RenderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class GlRenderer {
public:
    // Needs a current GL context. Throws RenderError when a shader does not build. Without a
    // font (see FontAtlas) it writes one error line to the game's log and draws no labels.
    explicit GlRenderer(Game& game);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // The whole frame, on a drawable of that size in pixels.
    void draw(int drawableWidth, int drawableHeight);

    // The drawn frame as a PNG; false with a reason when it cannot be written.
    bool writeScreenshot(const std::filesystem::path& file, int width, int height,
                         std::string& why) const;

private:
    struct Texture {
        GLuint id = 0;
        int width = 0, height = 0;
    };
    struct Mesh {
        GLuint vertices = 0, indices = 0;
        GLsizei count = 0;
    };
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };

    void drawSky();
    void drawWorld(float aspect); // the window's width over its height
    void drawSprites(const Mat4& viewProjection, const Camera& camera);
    void drawUi(const SceneObject& object, const Rect& parent);
    void drawLabel(const SceneObject& object, const Rect& box);
    // Quads of the 2D batch: drawn together until the texture or the transform changes.
    void quad(const Texture& texture, const Vec3 corners[4], float u0, float v0, float u1, float v1,
              Color color, bool fromAtlas = false);
    void flush();
    const Texture* spriteTexture(const Sprite& sprite);

    Game& game_;
    GLuint flatProgram_ = 0, litProgram_ = 0;
    // The programs' uniforms, looked up once.
    struct {
        GLint transform, fromAtlas;
    } flat_{};
    struct {
        GLint transform, normals, color, ambient;
    } lit_{};
    Mesh meshes_[4];
    GLuint batchBuffer_ = 0;
    Texture white_, atlasTexture_;
    std::map<const Sprite*, Texture> sprites_; // id 0: the file could not be read
    std::unique_ptr<FontAtlas> font_;
    float pixelsPerUnit_ = 1; // drawable pixels per unit of the game's screen
    // The batch being collected.
    std::vector<Vertex> batch_;
    const Texture* batchTexture_ = nullptr;
    bool batchFromAtlas_ = false;
    Mat4 batchTransform_;
};

} // namespace tapfall
