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

// Untextured quads use a white texture; the atlas holds coverage only, which becomes alpha.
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
constexpr const char* kFlatFragment = R"(
precision mediump float;
uniform sampler2D uTexture;
uniform float uFromAtlas;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vec4 t = texture2D(uTexture, vUv);
    gl_FragColor = vColor * mix(t, vec4(1.0, 1.0, 1.0, t.r), uFromAtlas);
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
    char log[1024] = {};
    getLog(object, sizeof log, nullptr, log);
    throw RenderError(std::string(failure) + log);
}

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

GLuint makeTexture(int width, int height, GLenum format, const void* pixels) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format,
                 GL_UNSIGNED_BYTE, pixels);
    // Sizes need not be powers of two, which WebGL 1 allows only without mipmaps or repeat.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color brighter(Color c, float exposure) {
    return {c.r * exposure, c.g * exposure, c.b * exposure, c.a};
}

// Screen pixels (origin at the lower left) to clip space.
Mat4 screenProjection(const Canvas& screen) {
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
    const Vec3 axes[3] = {r.rotate({1, 0, 0}) * (1 / s.x), r.rotate({0, 1, 0}) * (1 / s.y),
                          r.rotate({0, 0, 1}) * (1 / s.z)};
    for (int c = 0; c < 3; ++c) {
        m.at(0, c) = axes[c].x;
        m.at(1, c) = axes[c].y;
        m.at(2, c) = axes[c].z;
    }
    return m;
}

template <class F>
void forEachActive(const SceneObject& object, F&& visit) {
    if (!object.activeInHierarchy()) return;
    visit(object);
    for (const SceneObject* child : object.children())
        forEachActive(*child, visit);
}

} // namespace

GlRenderer::GlRenderer(Game& game) : game_(game) {
    const auto glText = [](GLenum name) {
        const auto* text = reinterpret_cast<const char*>(glGetString(name));
        return std::string(text ? text : "?");
    };
    game.log().info("Drawing with " + glText(GL_VERSION) + " on " + glText(GL_RENDERER));
    flatProgram_ = link(kFlatVertex, kFlatFragment, {"aPosition", "aUv", "aColor"});
    litProgram_ = link(kLitVertex, kLitFragment, {"aPosition", "aNormal"});
    flat_ = {glGetUniformLocation(flatProgram_, "uTransform"),
             glGetUniformLocation(flatProgram_, "uFromAtlas")};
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
    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    white_ = {makeTexture(1, 1, GL_RGBA, whitePixel), 1, 1};
    try {
        // A designer's content folder without a list of its own gets the game's, from the built
        // assets.
        font_ = std::make_unique<FontAtlas>(game.content().resolve("fonts.json"));
    } catch (const FontError& e) {
        game.log().error("Text labels are not drawn: " + std::string(e.what()));
    }
}

GlRenderer::~GlRenderer() {
    for (auto& [sprite, texture] : sprites_)
        glDeleteTextures(1, &texture.id);
    glDeleteTextures(1, &white_.id);
    glDeleteTextures(1, &atlasTexture_.id);
    for (Mesh& mesh : meshes_) {
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }
    glDeleteBuffers(1, &batchBuffer_);
    glDeleteProgram(flatProgram_);
    glDeleteProgram(litProgram_);
}

void GlRenderer::draw(int drawableWidth, int drawableHeight) {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The whole window is the game's screen: the sky and the world fill it, as the camera's
    // view fills the screen for a tap; the UI is placed on it by the game's canvas.
    const Canvas& screen = game_.input().canvas();
    pixelsPerUnit_ = static_cast<float>(drawableWidth) / screen.screenWidth;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    drawSky();
    drawWorld(screen.screenWidth / screen.screenHeight);
    glDisable(GL_DEPTH_TEST);
    batchTransform_ = screenProjection(screen);
    for (const SceneObject* root : game_.roots())
        drawUi(*root, screen.screenRect());
    flush();
}

void GlRenderer::drawSky() {
    const SkyMaterial& sky = game_.environment().sky();
    const Color bottom = brighter(sky.horizonColor, sky.exposure);
    const Color top = brighter(sky.topColor, sky.exposure);
    batchTransform_ = Mat4{};
    const Vertex corners[6] = {
        {-1, -1, 0, 0, 0, bottom.r, bottom.g, bottom.b, 1},
        {1, -1, 0, 0, 0, bottom.r, bottom.g, bottom.b, 1},
        {1, 1, 0, 0, 0, top.r, top.g, top.b, 1},
        {-1, -1, 0, 0, 0, bottom.r, bottom.g, bottom.b, 1},
        {1, 1, 0, 0, 0, top.r, top.g, top.b, 1},
        {-1, 1, 0, 0, 0, top.r, top.g, top.b, 1},
    };
    batchTexture_ = &white_;
    batchFromAtlas_ = false;
    batch_.assign(std::begin(corners), std::end(corners));
    flush();
}

void GlRenderer::drawWorld(float aspect) {
    const Camera* camera = mainCamera(game_);
    if (!camera) return;
    const Mat4 viewProjection = projectionMatrix(*camera, aspect) * viewMatrix(*camera);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    // The meshes wind counter-clockwise round their outward normals; the view's turn of z
    // (see viewMatrix) mirrors that on the screen.
    glFrontFace(GL_CW);
    glUseProgram(litProgram_);
    const Color ambient = game_.environment().ambientLight();
    glUniform3f(lit_.ambient, ambient.r, ambient.g, ambient.b);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    for (const SceneObject* root : game_.roots())
        forEachActive(*root, [&](const SceneObject& o) {
            for (const auto& component : o.components()) {
                const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
                if (!renderer || !renderer->enabled) continue;
                const Color c = times(renderer->material ? renderer->material->color : Color{},
                                      renderer->color);
                const Mat4 mvp = viewProjection * modelMatrix(o);
                const Mat4 n = normalMatrix(o);
                glUniformMatrix4fv(lit_.transform, 1, GL_FALSE, mvp.m.data());
                glUniformMatrix4fv(lit_.normals, 1, GL_FALSE, n.m.data());
                glUniform4f(lit_.color, c.r, c.g, c.b, c.a);
                const Mesh& mesh = meshes_[static_cast<int>(renderer->mesh)];
                glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
                glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
                glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                      reinterpret_cast<const void*>(sizeof(Vec3)));
                glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_SHORT, nullptr);
            }
        });
    glDisable(GL_CULL_FACE);
    drawSprites(viewProjection, *camera);
}

void GlRenderer::drawSprites(const Mat4& viewProjection, const Camera& camera) {
    struct Drawn {
        const SpriteRenderer* renderer;
        float depth;
    };
    std::vector<Drawn> drawn;
    const Vec3 eye = camera.object().position();
    const Vec3 forward = camera.object().rotation().rotate({0, 0, 1});
    for (const SceneObject* root : game_.roots())
        forEachActive(*root, [&](const SceneObject& o) {
            for (const auto& component : o.components())
                if (const auto* r = dynamic_cast<const SpriteRenderer*>(component.get()))
                    if (r->enabled && r->sprite)
                        drawn.push_back({r, dot(o.position() - eye, forward)});
        });
    // Lower sorting orders first; within one, the farther first, so the nearer covers it.
    std::stable_sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) {
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        return a.depth > b.depth;
    });
    glDepthMask(GL_FALSE);
    batchTransform_ = viewProjection;
    for (const Drawn& d : drawn) {
        const Texture* texture = spriteTexture(*d.renderer->sprite);
        if (!texture) continue;
        const Mat4 model = modelMatrix(d.renderer->object());
        const float hw = static_cast<float>(texture->width) / kSpritePixelsPerUnit / 2;
        const float hh = static_cast<float>(texture->height) / kSpritePixelsPerUnit / 2;
        Vec3 corners[4];
        const Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        for (int i = 0; i < 4; ++i) {
            const Vec4 p = model * Vec4{local[i].x, local[i].y, 0, 1};
            corners[i] = {p.x, p.y, p.z};
        }
        const bool flip = d.renderer->flipX;
        quad(*texture, corners, flip ? 1.0f : 0.0f, 1, flip ? 0.0f : 1.0f, 0, d.renderer->color);
    }
    flush();
    glDepthMask(GL_TRUE);
}

void GlRenderer::drawUi(const SceneObject& object, const Rect& parent) {
    if (!object.activeInHierarchy()) return;
    const Rect box = game_.input().canvas().rectIn(object, parent);
    if (object.rect()) {
        const auto* panel = object.getComponent<Panel>();
        const auto* button = object.getComponent<Button>();
        if (panel || button) {
            Color c = panel ? panel->color : Color{};
            if (button) {
                // The pressed and disabled looks darken the button; disabled also fades it.
                Color look{1, 1, 1, 1};
                if (!button->interactable)
                    look = {0.78f, 0.78f, 0.78f, 0.5f};
                else if (game_.input().pressedButton() == button)
                    look = {0.78f, 0.78f, 0.78f, 1};
                c = times(times(c, button->color), look);
            }
            const Texture* texture = panel && panel->image ? spriteTexture(*panel->image) : &white_;
            if (texture) {
                const Vec3 corners[4] = {{box.x, box.y, 0},
                                         {box.x + box.width, box.y, 0},
                                         {box.x + box.width, box.y + box.height, 0},
                                         {box.x, box.y + box.height, 0}};
                quad(*texture, corners, 0, 1, 1, 0, c);
            }
        }
        if (object.getComponent<TextLabel>()) drawLabel(object, box);
    }
    for (const SceneObject* child : object.children())
        drawUi(*child, box);
}

void GlRenderer::drawLabel(const SceneObject& object, const Rect& box) {
    const auto* label = object.getComponent<TextLabel>();
    if (!font_ || label->text.empty() || !(label->fontSize > 0)) return;
    const int pixelSize =
        std::clamp(static_cast<int>(std::lround(label->fontSize * pixelsPerUnit_)), 1, 256);
    const float unitsPerPixel = label->fontSize / static_cast<float>(pixelSize);
    const auto advance = [&](char32_t c) {
        return font_->glyph(c, pixelSize).advance * unitsPerPixel;
    };
    const std::vector<TextLine> lines = breakLines(decodeUtf8(label->text), box.width, advance);
    if (font_->takeChanged()) {
        flush();
        if (atlasTexture_.id) glDeleteTextures(1, &atlasTexture_.id);
        atlasTexture_ = {
            makeTexture(font_->width(), font_->height(), GL_LUMINANCE, font_->pixels().data()),
            font_->width(), font_->height()};
    }
    // The lines as one block, centred in the box from top to bottom.
    const float lineHeight = label->fontSize * kLineSpacing;
    float top = box.y + (box.height + lineHeight * static_cast<float>(lines.size())) / 2;
    const float aw = static_cast<float>(atlasTexture_.width);
    const float ah = static_cast<float>(atlasTexture_.height);
    for (const TextLine& line : lines) {
        const float baseline =
            top - (lineHeight - label->fontSize) / 2 - font_->ascent(pixelSize) * unitsPerPixel;
        float pen = box.x + lineStart(label->alignment, box.width, line.width);
        for (char32_t c : line.text) {
            const FontAtlas::Glyph& g = font_->glyph(c, pixelSize);
            if (g.width > 0) {
                const float left = pen + static_cast<float>(g.left) * unitsPerPixel;
                const float upper = baseline - static_cast<float>(g.top) * unitsPerPixel;
                const float right = left + static_cast<float>(g.width) * unitsPerPixel;
                const float lower = upper - static_cast<float>(g.height) * unitsPerPixel;
                const Vec3 corners[4] = {
                    {left, lower, 0}, {right, lower, 0}, {right, upper, 0}, {left, upper, 0}};
                quad(atlasTexture_, corners, static_cast<float>(g.atlasX) / aw,
                     static_cast<float>(g.atlasY + g.height) / ah,
                     static_cast<float>(g.atlasX + g.width) / aw, static_cast<float>(g.atlasY) / ah,
                     label->color, true);
            }
            pen += g.advance * unitsPerPixel;
        }
        top -= lineHeight;
    }
}

// corners: lower-left, lower-right, upper-right, upper-left; (u0, v0) at the lower left.
void GlRenderer::quad(const Texture& texture, const Vec3 corners[4], float u0, float v0, float u1,
                      float v1, Color color, bool fromAtlas) {
    if (batchTexture_ != &texture || batchFromAtlas_ != fromAtlas) {
        flush();
        batchTexture_ = &texture;
        batchFromAtlas_ = fromAtlas;
    }
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int i : {0, 1, 2, 0, 2, 3})
        batch_.push_back({corners[i].x, corners[i].y, corners[i].z, uv[i][0], uv[i][1], color.r,
                          color.g, color.b, color.a});
}

void GlRenderer::flush() {
    if (batch_.empty()) return;
    glUseProgram(flatProgram_);
    glUniformMatrix4fv(flat_.transform, 1, GL_FALSE, batchTransform_.m.data());
    glUniform1f(flat_.fromAtlas, batchFromAtlas_ ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTexture_->id);
    glBindBuffer(GL_ARRAY_BUFFER, batchBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)),
                 batch_.data(), GL_STREAM_DRAW);
    for (GLuint a = 0; a < 3; ++a)
        glEnableVertexAttribArray(a);
    const auto at = [](std::size_t floats) {
        return reinterpret_cast<const void*>(floats * sizeof(float));
    };
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(3));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(5));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    batch_.clear();
}

const GlRenderer::Texture* GlRenderer::spriteTexture(const Sprite& sprite) {
    auto [it, isNew] = sprites_.try_emplace(&sprite);
    if (isNew) {
        std::string why;
        try {
            const std::string file = game_.content().resolve(sprite.path).string();
            int w = 0, h = 0, channels = 0;
            if (stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4)) {
                it->second = {makeTexture(w, h, GL_RGBA, pixels), w, h};
                stbi_image_free(pixels);
            } else {
                why = stbi_failure_reason();
            }
        } catch (const ContentError& e) {
            why = e.what();
        }
        if (!why.empty())
            game_.log().warning("Sprite \"" + sprite.path + "\" is not drawn: " + why);
    }
    return it->second.id ? &it->second : nullptr;
}

bool GlRenderer::writeScreenshot(const std::filesystem::path& file, int width, int height,
                                 std::string& why) const {
    const auto row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows go up from the bottom, a PNG's down from the top.
    std::vector<std::uint8_t> flipped(pixels.size());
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
