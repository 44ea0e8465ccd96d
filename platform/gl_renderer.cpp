#include "platform/gl_renderer.h"

#include "engine/camera.h"
#include "engine/content.h"
#include "engine/errors.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/sky.h"
#include "engine/ui.h"
#include "platform/meshes.h"
#include "platform/text_layout.h"

#include <algorithm>
#include <cmath>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace tapfall {

namespace {

// Sprites are drawn at this many image pixels per world unit.
constexpr float kSpritePixelsPerUnit = 100;
// A label's lines are this many times its font size apart.
constexpr float kLineSpacing = 1.2f;

// Every 2D quad samples the atlas: untextured ones its white pixel, labels the font's band,
// whose pixels are white with the glyphs' coverage as alpha.
constexpr const char* kFlatVertex = R"(
attribute vec3 aPosition;
attribute vec2 aUv;
attribute vec4 aColor;
uniform mat4 uTransform;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uTransform * vec4(aPosition, 1.0);
})";
// Multiplying by the texel lets one program serve every quad: a white texel leaves the vertex
// colour as it is, and a glyph's texel of (1, 1, 1, coverage) scales only the alpha.
constexpr const char* kFlatFragment = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_FragColor = vColor * texture2D(uTexture, vUv);
})";

// One directional light and the ambient light.
constexpr const char* kLitVertex = R"(
attribute vec3 aPosition;
attribute vec3 aNormal;
uniform mat4 uTransform;
uniform mat4 uNormalMatrix;
varying vec3 vNormal;
void main() {
    vNormal = (uNormalMatrix * vec4(aNormal, 0.0)).xyz;
    gl_Position = uTransform * vec4(aPosition, 1.0);
})";
// Interpolation between vertices shortens the normal, so it is normalised again here. A surface
// turned away from the light keeps the ambient part alone; with an ambient of 0.2 and a dot
// product of 0.5 the colour is multiplied by 0.7.
constexpr const char* kLitFragment = R"(
precision mediump float;
uniform vec4 uColor;
uniform vec3 uAmbient;
uniform vec3 uToLight;
varying vec3 vNormal;
void main() {
    float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
    gl_FragColor = vec4(uColor.rgb * (uAmbient + vec3(diffuse)), uColor.a);
})";

// Throws with the driver's log when a shader or a program has failed `status`.
template <class GetStatus, class GetLog>
void require(GLuint object, GLenum status, GetStatus getStatus, GetLog getLog,
             const char* failure) {
    GLint ok = 0;
    getStatus(object, status, &ok);
    if (ok) return;
    // A longer log is cut to fit; the zeroed array reads as empty text if the driver writes
    // nothing.
    char log[1024] = {};
    getLog(object, sizeof log, nullptr, log);
    throw RenderError(std::string(failure) + log);
}

// Returns a shader that the caller must delete; a compile error throws RenderError from require.
GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    require(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog,
            "a shader does not compile: ");
    return shader;
}

// Attribute locations are fixed so that one vertex layout serves each program.
GLuint link(const char* vertex, const char* fragment,
            std::initializer_list<const char*> attributes) {
    const GLuint program = glCreateProgram();
    const GLuint shaders[2] = {compile(GL_VERTEX_SHADER, vertex),
                               compile(GL_FRAGMENT_SHADER, fragment)};
    for (GLuint shader : shaders)
        glAttachShader(program, shader);
    GLuint location = 0;
    // Bindings take effect at the next link, so they must precede glLinkProgram. For the flat
    // program aPosition, aUv and aColor become 0, 1 and 2, the numbers drawPass uses; for the lit
    // one aNormal is 1, as drawMeshes expects.
    for (const char* a : attributes)
        glBindAttribLocation(program, location++, a);
    glLinkProgram(program);
    // The program keeps what it needs; the shaders go once it is linked.
    for (GLuint shader : shaders)
        glDeleteShader(shader);
    require(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog,
            "a shader program does not link: ");
    return program;
}

// RGBA pixels into the bound texture.
void uploadTexture(int width, int height, const void* pixels) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Sizes need not be powers of two, which WebGL 1 allows only without mipmaps or repeat.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Tints one colour by another; {1, 1, 1, 1} leaves the other unchanged.
Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Exposure scales the light only, so alpha is passed through.
Color brighter(Color c, float exposure) {
    return {c.r * exposure, c.g * exposure, c.b * exposure, c.a};
}

// Screen pixels (origin at the lower left) to clip space.
Mat4 screenProjection(const Canvas& screen) {
    // On a canvas 1000 wide, x = 0 maps to -1, 500 to 0 and 1000 to 1; y works alike.
    Mat4 m;
    m.at(0, 0) = 2 / screen.screenWidth;
    m.at(1, 1) = 2 / screen.screenHeight;
    m.at(0, 3) = -1;
    m.at(1, 3) = -1;
    return m;
}

// The normals' matrix of T·R·S: R·S⁻¹, so that normals stay at right angles to the surface.
Mat4 normalMatrix(const SceneObject& object) {
    const Vec3 s = object.lossyScale();
    const Quat r = object.rotation();
    Mat4 m;
    // Each column is a turned axis divided by its own scale. With a scale of (2, 1, 1) the x
    // column has half length; the resulting normals are not unit vectors, which the fragment
    // shader makes up for.
    const Vec3 axes[3] = {r.rotate({1, 0, 0}) * (1 / s.x), r.rotate({0, 1, 0}) * (1 / s.y),
                          r.rotate({0, 0, 1}) * (1 / s.z)};
    for (int c = 0; c < 3; ++c) {
        m.at(0, c) = axes[c].x;
        m.at(1, c) = axes[c].y;
        m.at(2, c) = axes[c].z;
    }
    return m;
}

// The widest and tallest the atlas gets; the font's band is 1,024 pixels wide. Phones' GL
// allows at least 4,096, some older ones 2,048.
constexpr int kAtlasWidth = 2048;
constexpr int kAtlasMaxHeight = 4096;

} // namespace

GlRenderer::GlRenderer(Game& game) : game_(game) {
    const auto glText = [](GLenum name) {
        const auto* text = reinterpret_cast<const char*>(glGetString(name));
        return std::string(text ? text : "?");
    };
    game.log().info("Drawing with " + glText(GL_VERSION) + " on " + glText(GL_RENDERER));
    flatProgram_ = link(kFlatVertex, kFlatFragment, {"aPosition", "aUv", "aColor"});
    litProgram_ = link(kLitVertex, kLitFragment, {"aPosition", "aNormal"});
    flat_ = {glGetUniformLocation(flatProgram_, "uTransform")};
    lit_ = {glGetUniformLocation(litProgram_, "uTransform"),
            glGetUniformLocation(litProgram_, "uNormalMatrix"),
            glGetUniformLocation(litProgram_, "uColor"),
            glGetUniformLocation(litProgram_, "uAmbient")};
    // What never changes is set once: the texture unit, and the sun of the phones' default
    // scene, from above, behind the left shoulder.
    glUseProgram(flatProgram_);
    glUniform1i(glGetUniformLocation(flatProgram_, "uTexture"), 0);
    glUseProgram(litProgram_);
    const Vec3 toLight = Quat::fromEuler({50, -30, 0}).rotate({0, 0, -1});
    glUniform3f(glGetUniformLocation(litProgram_, "uToLight"), toLight.x, toLight.y, toLight.z);
    for (PrimitiveMesh kind : {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule,
                               PrimitiveMesh::Plane}) {
        const MeshData data = primitiveMesh(kind);
        Mesh& mesh = meshes_[static_cast<int>(kind)];
        glGenBuffers(1, &mesh.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &mesh.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        mesh.count = static_cast<GLsizei>(data.indices.size());
    }
    glGenBuffers(1, &batchBuffer_);
    try {
        // A designer's content folder without a list of its own gets the game's, from the built
        // assets.
        font_ = std::make_unique<FontAtlas>(game.content().resolve("fonts.json"));
    } catch (const FontError& e) {
        game.log().error("Text labels are not drawn: " + std::string(e.what()));
    }
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    atlasWidth_ = std::min(kAtlasWidth, static_cast<int>(largest));
    atlasMaxHeight_ = std::min(kAtlasMaxHeight, static_cast<int>(largest));
    glGenTextures(1, &atlasTexture_);
    // The atlas is built at the first frame, from the first scene's sprites: not here, where
    // it would be built once without them, in the same task of the browser's page as the
    // window and the GL context (bench/web/long-tasks.mjs).
    game.scenes().setSceneLoadedListener([this] {
        if (readNewSprites() && atlas_) buildAtlas();
    });
}

GlRenderer::~GlRenderer() {
    game_.scenes().setSceneLoadedListener(nullptr);
    for (GLuint texture : ownTextures_)
        glDeleteTextures(1, &texture);
    glDeleteTextures(1, &atlasTexture_);
    for (Mesh& mesh : meshes_) {
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }
    glDeleteBuffers(1, &batchBuffer_);
    glDeleteProgram(flatProgram_);
    glDeleteProgram(litProgram_);
}

void GlRenderer::draw(int drawableWidth, int drawableHeight) {
    if (!atlas_) {
        readNewSprites();
        buildAtlas();
    }
    drawCalls_ = 0;
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableWidth, drawableHeight);
    // The sky covers the whole window, opaque: only the depth needs clearing, and the sky is
    // drawn without blending, which software GL pays for at every pixel.
    glClear(GL_DEPTH_BUFFER_BIT);
    // The whole window is the game's screen: the sky and the world fill it, as the camera's
    // view fills the screen for a tap; the UI is placed on it by the game's canvas.
    const Canvas& screen = game_.input().canvas();
    pixelsPerUnit_ = static_cast<float>(drawableWidth) / screen.screenWidth;
    const float aspect = screen.screenWidth / screen.screenHeight;
    const Camera* camera = mainCamera(game_);
    collect(aspect, camera);
    // New glyphs are rasterised while the labels are laid out; a font that grew moves
    // everything in the atlas, so the frame is gathered again with the new places.
    if (updateFont()) collect(aspect, camera);
    glBindBuffer(GL_ARRAY_BUFFER, batchBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDisable(GL_BLEND);
    drawPass(Pass::Sky, Mat4{});
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (camera) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        drawMeshes(viewProjection_);
        glDepthMask(GL_FALSE);
        drawPass(Pass::World, viewProjection_);
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
    }
    drawPass(Pass::Screen, screenProjection(screen));
}

// Starts from empty lists, so a second call in the same frame leaves no duplicates. Both lists are
// cleared together because each run holds an index into vertices_.
void GlRenderer::collect(float aspect, const Camera* camera) {
    vertices_.clear();
    runs_.clear();
    collectSky();
    if (camera) {
        viewProjection_ = projectionMatrix(*camera, aspect) * viewMatrix(*camera);
        collectSprites(*camera);
    }
    collectUi();
}

void GlRenderer::collectSky() {
    const SkyMaterial& sky = game_.environment().sky();
    const Color bottom = brighter(sky.horizonColor, sky.exposure);
    const Color top = brighter(sky.topColor, sky.exposure);
    // These are clip coordinates already, from -1 to 1 across the window, so the pass needs no
    // projection.
    const Vec3 corners[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    // Texture position 0.5 is the centre of the single white pixel, where linear filtering mixes
    // in none of its neighbours.
    quad(Pass::Sky, white_, corners, 0.5f, 0.5f, 0.5f, 0.5f, {bottom.r, bottom.g, bottom.b, 1});
    // The upper corners take the top's colour.
    for (std::size_t i : {vertices_.size() - 4, vertices_.size() - 2, vertices_.size() - 1}) {
        // quad has just appended six vertices, for corners 0, 1, 2, 0, 2 and 3. Counted back from
        // the end, 4, 2 and 1 are the third, fifth and sixth of them: corners 2, 2 and 3, the two
        // at the top. A change to the order in quad must be matched here.
        Vertex& v = vertices_[i];
        v.r = top.r;
        v.g = top.g;
        v.b = top.b;
    }
}

// Issues one draw call for each enabled renderer, with its matrices and colour as uniforms. The
// caller sets the depth state, so the order of the meshes does not decide which opaque one is
// seen.
void GlRenderer::drawMeshes(const Mat4& viewProjection) {
    glEnable(GL_CULL_FACE);
    // The meshes wind counter-clockwise round their outward normals; the view's turn of z
    // (see viewMatrix) mirrors that on the screen.
    glFrontFace(GL_CW);
    glUseProgram(litProgram_);
    const Color ambient = game_.environment().ambientLight();
    glUniform3f(lit_.ambient, ambient.r, ambient.g, ambient.b);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    // The lit program has no third attribute; drawPass enables this one again for itself.
    glDisableVertexAttribArray(2);
    const Mesh* bound = nullptr;
    for (const MeshRenderer* renderer : game_.drawList().meshes()) {
        if (!renderer->enabled) continue;
        const SceneObject& o = renderer->object();
        const Color c =
            times(renderer->material ? renderer->material->color : Color{}, renderer->color);
        const Mat4 mvp = viewProjection * modelMatrix(o);
        const Mat4 n = normalMatrix(o);
        glUniformMatrix4fv(lit_.transform, 1, GL_FALSE, mvp.m.data());
        glUniformMatrix4fv(lit_.normals, 1, GL_FALSE, n.m.data());
        glUniform4f(lit_.color, c.r, c.g, c.b, c.a);
        const Mesh& mesh = meshes_[static_cast<int>(renderer->mesh)];
        // Renderers of the same shape in a row share the bindings: box, box, sphere binds buffers
        // twice, not three times. The attribute pointers refer to the buffer bound when they are
        // set, so they are renewed with it.
        if (bound != &mesh) {
            glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
            // The normal lies directly after the position in MeshVertex, hence the offset of one
            // Vec3.
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<const void*>(sizeof(Vec3)));
            bound = &mesh;
        }
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_SHORT, nullptr);
        ++drawCalls_;
    }
    // drawPass needs culling off, because a model matrix that mirrors a sprite also turns its
    // winding round.
    glDisable(GL_CULL_FACE);
}

// Since sprites write no depth, their order in vertices_ decides which covers which; they are
// therefore sorted before any quad is made.
void GlRenderer::collectSprites(const Camera& camera) {
    struct Drawn {
        const SpriteRenderer* renderer;
        float depth;
    };
    std::vector<Drawn> drawn;
    const Vec3 eye = camera.object().position();
    // Depth is measured along the view direction, not as a straight line from the eye: for an eye
    // at the origin looking along +z, a sprite at (3, 0, 4) has depth 4, not 5.
    const Vec3 forward = camera.object().rotation().rotate({0, 0, 1});
    for (const SpriteRenderer* r : game_.drawList().sprites())
        if (r->enabled && r->sprite)
            drawn.push_back({r, dot(r->object().position() - eye, forward)});
    // Lower sorting orders first; within one, the farther first, so the nearer covers it.
    std::stable_sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) {
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        // Sprites equal in order and depth compare as neither before the other, and the stable
        // sort then keeps the draw list's order, so they do not swap places between frames.
        return a.depth > b.depth;
    });
    for (const Drawn& d : drawn) {
        const Picture* p = picture(*d.renderer->sprite);
        if (!p) continue;
        const Mat4 model = modelMatrix(d.renderer->object());
        const auto w = static_cast<float>(p->region.width);
        const auto h = static_cast<float>(p->region.height);
        // An image of 200 by 100 pixels gives hw = 1 and hh = 0.5, a quad of 2 by 1 units centred
        // on the object, before the object's own scale.
        const float hw = w / kSpritePixelsPerUnit / 2;
        const float hh = h / kSpritePixelsPerUnit / 2;
        Vec3 corners[4];
        const Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        for (int i = 0; i < 4; ++i) {
            const Vec4 c = model * Vec4{local[i].x, local[i].y, 0, 1};
            corners[i] = {c.x, c.y, c.z};
        }
        const bool flip = d.renderer->flipX;
        // Image rows count down from the top while the corners start at the lower left, so the
        // first y is h and the second 0. A flip swaps the two x values and leaves the corners
        // alone.
        quad(Pass::World, *p, corners, flip ? w : 0, h, flip ? 0 : w, 0, d.renderer->color);
    }
}

void GlRenderer::collectUi() {
    CanvasRects rects(game_.input().canvas());
    for (const DrawList::UiElement& e : game_.drawList().uiElements()) {
        if (!e.object->rect()) continue;
        const Rect box = rects.of(*e.object);
        if (e.panel || e.button) {
            Color c = e.panel ? e.panel->color : Color{};
            if (e.button) {
                // The pressed and disabled looks darken the button; disabled also fades it.
                Color look{1, 1, 1, 1};
                if (!e.button->interactable)
                    look = {0.78f, 0.78f, 0.78f, 0.5f};
                else if (game_.input().pressedButton() == e.button)
                    look = {0.78f, 0.78f, 0.78f, 1};
                c = times(times(c, e.button->color), look);
            }
            const Picture* p = e.panel && e.panel->image ? picture(*e.panel->image) : &white_;
            if (p) {
                const Vec3 corners[4] = {{box.x, box.y, 0},
                                         {box.x + box.width, box.y, 0},
                                         {box.x + box.width, box.y + box.height, 0},
                                         {box.x, box.y + box.height, 0}};
                const bool image = p != &white_;
                const auto w = image ? static_cast<float>(p->region.width) : 0.5f;
                const auto h = image ? static_cast<float>(p->region.height) : 0.5f;
                quad(Pass::Screen, *p, corners, image ? 0 : w, h, w, image ? 0 : h, c);
            }
        }
        if (e.label) collectLabel(*e.label, box);
    }
}

// Lays text out in canvas units but rasterises it at the size it has in real pixels; unitsPerPixel
// converts glyph measures back. Asking for a glyph here may add it to the font's bitmap, which is
// why draw calls updateFont after collecting.
void GlRenderer::collectLabel(const TextLabel& label, const Rect& box) {
    if (!font_ || label.text.empty() || !(label.fontSize > 0)) return;
    // Size 20 at 1.5 pixels per unit is rasterised at 30 pixels, with 0.667 units to a pixel. The
    // upper bound limits the room glyphs take: size 400 at 1 pixel per unit is rasterised at 256
    // and stretched by 1.5625.
    const int pixelSize =
        std::clamp(static_cast<int>(std::lround(label.fontSize * pixelsPerUnit_)), 1, 256);
    const float unitsPerPixel = label.fontSize / static_cast<float>(pixelSize);
    const auto advance = [&](char32_t c) {
        return font_->glyph(c, pixelSize).advance * unitsPerPixel;
    };
    const std::vector<TextLine> lines = breakLines(decodeUtf8(label.text), box.width, advance);
    // The lines as one block, centred in the box from top to bottom.
    const float lineHeight = label.fontSize * kLineSpacing;
    // Take a box from y = 100 to 200 and three lines of size 20: lineHeight is 24 and the block
    // 72, so top is 100 + (100 + 72) / 2 = 186. The block ends at 114, leaving 14 units above and
    // below.
    float top = box.y + (box.height + lineHeight * static_cast<float>(lines.size())) / 2;
    for (const TextLine& line : lines) {
        // The spare height of a line is split above and below its text: at size 20 the line is 24
        // high, so the text starts 2 units below top, and the baseline lies one ascent further
        // down.
        const float baseline =
            top - (lineHeight - label.fontSize) / 2 - font_->ascent(pixelSize) * unitsPerPixel;
        float pen = box.x + lineStart(label.alignment, box.width, line.width);
        for (char32_t c : line.text) {
            const FontAtlas::Glyph& g = font_->glyph(c, pixelSize);
            // A space has no bitmap, so it adds no quad, but the pen below still moves past it.
            if (g.width > 0) {
                const float left = pen + static_cast<float>(g.left) * unitsPerPixel;
                // Glyph offsets count downwards and the canvas upwards, hence the minus: a top of
                // -12 puts the upper edge 12 pixels above the baseline.
                const float upper = baseline - static_cast<float>(g.top) * unitsPerPixel;
                const float right = left + static_cast<float>(g.width) * unitsPerPixel;
                const float lower = upper - static_cast<float>(g.height) * unitsPerPixel;
                const Vec3 corners[4] = {
                    {left, lower, 0}, {right, lower, 0}, {right, upper, 0}, {left, upper, 0}};
                quad(Pass::Screen, fontPicture_, corners, static_cast<float>(g.atlasX),
                     static_cast<float>(g.atlasY + g.height),
                     static_cast<float>(g.atlasX + g.width), static_cast<float>(g.atlasY),
                     label.color);
            }
            pen += g.advance * unitsPerPixel;
        }
        top -= lineHeight;
    }
}

// Appends one rectangle as two triangles. The corners go round from the lower left; (x0, y0) is
// the picture's pixel at the first corner and (x1, y1) the one at the third, opposite corner.
void GlRenderer::quad(Pass pass, const Picture& picture, const Vec3 corners[4], float x0, float y0,
                      float x1, float y1, Color color) {
    // A quad joins the last run only if pass and texture both match, which keeps the drawing order
    // intact. Two atlas quads, one with its own texture and another atlas quad make three runs.
    if (runs_.empty() || runs_.back().pass != pass || runs_.back().texture != picture.texture)
        runs_.push_back({pass, picture.texture, static_cast<GLint>(vertices_.size()), 0});
    const auto u = [&](float x) {
        // The region's offset comes first, then the scaling to 0..1: x = 28 in a region that
        // starts at 100 of a texture 1024 wide gives 128 / 1024 = 0.125.
        return (static_cast<float>(picture.region.x) + x) / picture.textureWidth;
    };
    const auto v = [&](float y) {
        return (static_cast<float>(picture.region.y) + y) / picture.textureHeight;
    };
    const float uv[4][2] = {{u(x0), v(y0)}, {u(x1), v(y0)}, {u(x1), v(y1)}, {u(x0), v(y1)}};
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices_.push_back({corners[i].x, corners[i].y, corners[i].z, uv[i][0], uv[i][1], color.r,
                             color.g, color.b, color.a});
    runs_.back().count += 6;
}

// Replays the runs of one pass in the order they were collected. The program, buffer and
// attributes are set anew at each call because drawMeshes changes them in between; blending and
// depth are left to the caller.
void GlRenderer::drawPass(Pass pass, const Mat4& transform) {
    glUseProgram(flatProgram_);
    glUniformMatrix4fv(flat_.transform, 1, GL_FALSE, transform.m.data());
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, batchBuffer_);
    for (GLuint a = 0; a < 3; ++a)
        glEnableVertexAttribArray(a);
    const auto at = [](std::size_t floats) {
        // Offsets are counted in floats: three for the position, two for the texture and four for
        // the colour, so the parts begin at 0, 3 and 5. They must follow the layout of Vertex.
        return reinterpret_cast<const void*>(floats * sizeof(float));
    };
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(3));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(5));
    for (const Run& run : runs_) {
        if (run.pass != pass) continue;
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
        ++drawCalls_;
    }
}

// ---- images ----------------------------------------------------------------------------

bool GlRenderer::readNewSprites() {
    bool added = false;
    // decode stands to the left of the ||, so it runs for every new sprite even when added is
    // already true.
    for (const Sprite* sprite : game_.content().sprites())
        if (!images_.contains(sprite)) added = decode(*sprite) || added;
    return added;
}

// Reads a sprite's file into images_; false (with a warning) when it cannot be read.
bool GlRenderer::decode(const Sprite& sprite) {
    // The entry is created before the read, so a sprite that fails stays in the map as an empty
    // optional and is neither tried nor reported again.
    std::optional<Image>& image = images_[&sprite];
    std::string why;
    try {
        const std::string file = game_.content().resolve(sprite.path).string();
        int w = 0, h = 0, channels = 0;
        // The last argument asks for four channels whatever the file has, so the copy is always w
        // * h * 4 bytes: 200 for an image of 10 by 5.
        if (stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4)) {
            image = Image{w, h, std::vector<std::uint8_t>(pixels, pixels + std::size_t(w) * h * 4)};
            stbi_image_free(pixels);
        } else {
            why = stbi_failure_reason();
        }
    } catch (const ContentError& e) {
        why = e.what();
    }
    if (!why.empty()) game_.log().warning("Sprite \"" + sprite.path + "\" is not drawn: " + why);
    return image.has_value();
}

// The font's glyphs as white pixels with their coverage as alpha.
Image GlRenderer::fontBand() const {
    if (!font_) return {1, 1, {0, 0, 0, 0}};
    Image band{font_->width(), font_->height(),
               std::vector<std::uint8_t>(font_->pixels().size() * 4, 255)};
    for (std::size_t i = 0; i < font_->pixels().size(); ++i)
        band.rgba[i * 4 + 3] = font_->pixels()[i];
    return band;
}

// Packs everything decoded so far and replaces white_, fontPicture_ and pictures_. Pointers and
// texture coordinates taken from them earlier no longer hold, so in the middle of a frame the
// caller must collect again.
void GlRenderer::buildAtlas() {
    static const Image kWhite{1, 1, {255, 255, 255, 255}};
    // The white pixel is image 0, which shifts the rest by one: the sprite at atlasSprites_[i] is
    // image and region i + 1 below.
    std::vector<const Image*> images{&kWhite};
    atlasSprites_.clear();
    for (const auto& [sprite, image] : images_)
        if (image) {
            atlasSprites_.push_back(sprite);
            images.push_back(&*image);
        }
    // The band made below holds every glyph rasterised so far; taking the flag here spares
    // updateFont a second upload of the same pixels.
    if (font_) font_->takeChanged();
    atlas_.emplace(images, fontBand(), atlasWidth_, atlasMaxHeight_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    uploadTexture(atlas_->width(), atlas_->height(), atlas_->pixels().data());
    const auto inAtlas = [&](const AtlasRegion& region) {
        return Picture{atlasTexture_, region, static_cast<float>(atlas_->width()),
                       static_cast<float>(atlas_->height())};
    };
    white_ = inAtlas(*atlas_->region(0));
    fontPicture_ = inAtlas(atlas_->bandRegion());
    // Textures made outside the atlas are dropped, because their images take part in this packing;
    // those that find no place get a new one in the loop below.
    for (GLuint texture : ownTextures_)
        glDeleteTextures(1, &texture);
    ownTextures_.clear();
    pictures_.clear();
    for (std::size_t i = 0; i < atlasSprites_.size(); ++i) {
        const std::optional<AtlasRegion>& region = atlas_->region(i + 1);
        // An empty region means that the image found no place in the atlas.
        pictures_[atlasSprites_[i]] = region ? inAtlas(*region) : ownTexture(*images[i + 1]);
    }
}

// Returns true only if the atlas was rebuilt and the collected quads are stale. New glyphs in a
// band of unchanged height are written where the quads already point, so those quads stay valid.
bool GlRenderer::updateFont() {
    if (!font_ || !font_->takeChanged()) return false;
    const Image band = fontBand();
    if (band.height != atlas_->bandRegion().height) {
        buildAtlas();
        return true;
    }
    atlas_->redrawBand(band);
    const auto rowBytes = static_cast<std::size_t>(atlas_->width()) * 4;
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Only the band's rows are sent, each at the atlas's full width so that they lie together in
    // memory. With a first row of 300 in an atlas 2048 wide, the data starts 300 * 8192 bytes in.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, atlas_->bandFirstRow(), atlas_->width(),
                    atlas_->bandRows(), GL_RGBA, GL_UNSIGNED_BYTE,
                    &atlas_->pixels()[static_cast<std::size_t>(atlas_->bandFirstRow()) * rowBytes]);
    return false;
}

// The region is the whole image. The id goes into ownTextures_, from which buildAtlas or the
// destructor deletes it.
GlRenderer::Picture GlRenderer::ownTexture(const Image& image) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    uploadTexture(image.width, image.height, image.rgba.data());
    ownTextures_.push_back(id);
    return {id,
            {0, 0, image.width, image.height},
            static_cast<float>(image.width),
            static_cast<float>(image.height)};
}

// A sprite that no scene load brought (a script's own, say) is read now, in the middle of a
// frame, once: the designer hears of it.
const GlRenderer::Picture* GlRenderer::picture(const Sprite& sprite) {
    // The pointer stays good until buildAtlas next clears pictures_, so callers use it at once and
    // do not keep it.
    if (const auto it = pictures_.find(&sprite); it != pictures_.end()) return &it->second;
    if (images_.contains(&sprite)) return nullptr; // its file could not be read
    game_.log().warning("Sprite \"" + sprite.path +
                        "\" was not loaded with its scene: it is read while a frame is drawn");
    if (!decode(sprite)) return nullptr;
    // This texture differs from the atlas, so its quads break the runs until a rebuild packs the
    // sprite with the others.
    return &(pictures_[&sprite] = ownTexture(*images_[&sprite]));
}

// Reads the framebuffer as it stands, so the frame must have been drawn and the size must match
// its drawable. On failure why is filled in and false returned.
bool GlRenderer::writeScreenshot(const std::filesystem::path& file, int width, int height,
                                 std::string& why) const {
    const auto row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows go up from the bottom, a PNG's down from the top.
    std::vector<std::uint8_t> flipped(pixels.size());
    // With a height of 3, output rows 0, 1 and 2 are copied from rows 2, 1 and 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(&pixels[static_cast<std::size_t>(height - 1 - y) * row], row,
                    &flipped[static_cast<std::size_t>(y) * row]);
    for (std::size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255; // the window is opaque whatever alpha the drawing left
    if (!stbi_write_png(file.string().c_str(), width, height, 4, flipped.data(),
                        static_cast<int>(row))) {
        why = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace tapfall
