#pragma once
// Draws a frame of the game with OpenGL ES 2.0 (the subset WebGL 1 has): the sky, the 3D
// meshes and the 2D sprites seen by the main camera, then the UI on the 1080 × 1920 canvas.
// The window is the game's whole screen: the sky and the world fill it, the canvas sits in
// it letterboxed, and UI elements anchored to the screen reach its edges. What it draws comes
// from the game's draw list; the sprites are read when a scene is entered, into one atlas
// with the font, and each frame's 2D quads go into one buffer, drawn in as few runs of one
// texture as the drawing order allows.

#include "platform/font_atlas.h"
#include "platform/sprite_atlas.h"
#include "platform/view_math.h"

#include <GLES2/gl2.h>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tapfall {

class Camera;
class Game;
class SceneObject;
struct Sprite;
class TextLabel;

struct RenderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class GlRenderer {
public:
    // Needs a current GL context. Throws RenderError when a shader does not build. Without a
    // font (see FontAtlas) it writes one error line to the game's log and draws no labels.
    // From then on, each scene the game enters has its sprites loaded as it is entered.
    explicit GlRenderer(Game& game);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // The whole frame, on a drawable of that size in pixels.
    void draw(int drawableWidth, int drawableHeight);
    // The draw calls of the last frame drawn.
    int drawCalls() const { return drawCalls_; }

    // The drawn frame as a PNG; false with a reason when it cannot be written.
    bool writeScreenshot(const std::filesystem::path& file, int width, int height,
                         std::string& why) const;

private:
    struct Mesh {
        GLuint vertices = 0, indices = 0;
        GLsizei count = 0;
    };
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };
    // An image as drawn: its place in a texture (the atlas, or one of its own).
    struct Picture {
        GLuint texture = 0;
        AtlasRegion region;
        float textureWidth = 1, textureHeight = 1;
    };
    // The 2D quads are gathered for the whole frame into one buffer, in runs that share a
    // transform and a texture: one draw call each.
    enum class Pass { Sky, World, Screen };
    struct Run {
        Pass pass;
        GLuint texture;
        GLint first;
        GLsizei count;
    };

    void collect(float aspect, const Camera* camera); // aspect: the window's width over height
    void collectSky();
    void collectSprites(const Camera& camera);
    void collectUi();
    void collectLabel(const TextLabel& label, const Rect& box);
    // corners: lower-left, lower-right, upper-right, upper-left; (x0, y0) and (x1, y1): the
    // image's pixels at the lower-left and upper-right corners.
    void quad(Pass pass, const Picture& picture, const Vec3 corners[4], float x0, float y0,
              float x1, float y1, Color color);
    void drawPass(Pass pass, const Mat4& transform);
    void drawMeshes(const Mat4& viewProjection);

    // Reads every sprite the content knows and has not been read yet; true when one was.
    bool readNewSprites();
    bool decode(const Sprite& sprite);
    void buildAtlas();
    // Uploads the font's new glyphs; true when the atlas had to be laid out again (the font
    // grew), which moves every image in it.
    bool updateFont();
    Image fontBand() const;
    const Picture* picture(const Sprite& sprite);
    Picture ownTexture(const Image& image);

    Game& game_;
    GLuint flatProgram_ = 0, litProgram_ = 0;
    // The programs' uniforms, looked up once.
    struct {
        GLint transform;
    } flat_{};
    struct {
        GLint transform, normals, color, ambient;
    } lit_{};
    Mesh meshes_[4];
    GLuint batchBuffer_ = 0;
    std::unique_ptr<FontAtlas> font_;
    int atlasWidth_ = 0, atlasMaxHeight_ = 0;
    std::map<const Sprite*, std::optional<Image>> images_; // none: the file could not be read
    std::vector<const Sprite*> atlasSprites_;              // in the atlas's order
    std::optional<SpriteAtlas> atlas_;
    GLuint atlasTexture_ = 0;
    Picture white_, fontPicture_;
    std::map<const Sprite*, Picture> pictures_;
    std::vector<GLuint> ownTextures_;
    float pixelsPerUnit_ = 1; // drawable pixels per unit of the game's screen
    Mat4 viewProjection_;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    int drawCalls_ = 0;
};

} // namespace tapfall
