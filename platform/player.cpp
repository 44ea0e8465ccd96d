#include "platform/player.h"

#include "engine/device.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/log.h"
#include "platform/gl_renderer.h"

#include <thread>

namespace tapfall {

namespace {
// The platform's own frame rate, for a target of -1 (or any other that is not positive).
constexpr int kDefaultFrameRate = 60;
// The sound starts and ends its own part of SDL (platform/audio.h).
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

std::string sdlError(const std::string& what) {
    return what + ": " + SDL_GetError();
}

// The game's name of a key (engine/input.h), or nullptr for one the game does not know.
const char* keyName(SDL_Keycode key) {
    switch (key) {
    case SDLK_LEFT:
        return "Left";
    case SDLK_RIGHT:
        return "Right";
    case SDLK_UP:
        return "Up";
    case SDLK_DOWN:
        return "Down";
    case SDLK_SPACE:
        return "Space";
    case SDLK_RETURN:
        return "Enter";
    default:
        return nullptr;
    }
}
} // namespace

Player::Player(Game& game, PlayerSettings settings) : game_(game), settings_(std::move(settings)) {
    // Through EGL, X11 gives an ES 2 context also where GLX has no ES profile (Xvfb with
    // Mesa's software renderer among them).
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(kSubsystems) != 0)
        throw PlatformError(sdlError("SDL cannot start its video"));
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow("tapfall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings_.windowWidth, settings_.windowHeight,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        close();
        throw PlatformError(sdlError("the window cannot be opened"));
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        close();
        throw PlatformError(sdlError("no OpenGL ES 2.0 context"));
    }
    // The frames are paced to the game's target frame rate here, not by the display.
    SDL_GL_SetSwapInterval(0);
    try {
        renderer_ = std::make_unique<GlRenderer>(game_);
    } catch (const RenderError& e) {
        close();
        throw PlatformError(e.what());
    }
    lastFrame_ = std::chrono::steady_clock::now();
}

Player::~Player() {
    close();
}

void Player::close() {
    renderer_.reset(); // its GL objects go while the context is still there
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(kSubsystems);
}

bool Player::frame() {
    const int rate =
        game_.device().targetFrameRate > 0 ? game_.device().targetFrameRate : kDefaultFrameRate;
    const std::chrono::duration<double> interval(1.0 / rate);
    const auto start = std::chrono::steady_clock::now();
    double dt =
        frame_ == 0 ? interval.count() : std::chrono::duration<double>(start - lastFrame_).count();
    dt = settings_.fixedFrameTime ? *settings_.fixedFrameTime : std::min(dt, kLongestFrame);
    lastFrame_ = start;

    handleEvents(dt);
    if (game_.device().quitRequested()) return false;
    if (frame_ > 0) game_.device().clock.advance(dt);
    if (settings_.beforeFrame) settings_.beforeFrame(frame_);
    if (settings_.beforeStep) settings_.beforeStep(dt);
    game_.step(dt);
    if (settings_.afterStep) settings_.afterStep();
    if (game_.contentFailed()) {
        // A scene the game moved to cannot be loaded (the error line says why): as the runner
        // does, end rather than leave the player before a loading screen that never ends.
        status_ = 2;
        return false;
    }

    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    renderer_->draw(width, height);
    ++frame_;
    const bool lastFrame = settings_.frames > 0 && frame_ >= settings_.frames;
    if (lastFrame && settings_.reportsDrawCalls)
        game_.log().info("Draw calls in the last frame: " + std::to_string(renderer_->drawCalls()));
    if (lastFrame && settings_.screenshot) {
        std::string why;
        if (!renderer_->writeScreenshot(*settings_.screenshot, width, height, why)) {
            game_.log().error("No screenshot: " + why);
            status_ = 1;
        }
    }
    SDL_GL_SwapWindow(window_);
    if (lastFrame || game_.device().quitRequested()) return false;

    // A fixed frame time runs as fast as it can, unless told to keep time; else wait out the
    // rest of the frame.
    if ((!settings_.fixedFrameTime || settings_.keepsTime) && settings_.waitsOutFrames)
        std::this_thread::sleep_until(start + interval);
    return true;
}

void Player::showMessage(const std::string& message) {
    if (message == message_) return;
    message_ = message;
    SDL_SetWindowTitle(window_, message.empty() ? "tapfall" : ("tapfall — " + message).c_str());
}

void Player::handleEvents(double dt) {
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const Vec2 size{static_cast<float>(windowWidth), static_cast<float>(windowHeight)};
    const Vec2 screen = screenOfWindow(size.x, size.y);
    game_.input().setScreenSize(screen.x, screen.y);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            game_.device().quit();
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE) game_.device().quit();
            if (e.key.keysym.sym == SDLK_F5 && !e.key.repeat && settings_.reloadKey)
                settings_.reloadKey();
            // A held key repeats; only its first press counts.
            if (const char* name = keyName(e.key.keysym.sym); name && !e.key.repeat)
                game_.input().queue(input::Key{name});
            break;
        // SDL also turns touches into mouse events; the fingers are handled on their own.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                queuePointer(
                    e.type, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, size);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                queuePointer(
                    e.type, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, size);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only the first finger down is the pointer, until it lifts.
            if (e.type == SDL_FINGERDOWN && !finger_) finger_ = e.tfinger.fingerId;
            if (finger_ != e.tfinger.fingerId) break;
            const Uint32 as = e.type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN
                              : e.type == SDL_FINGERUP ? SDL_MOUSEBUTTONUP
                                                       : SDL_MOUSEMOTION;
            queuePointer(as, {e.tfinger.x * size.x, e.tfinger.y * size.y}, size);
            if (e.type == SDL_FINGERUP) finger_.reset();
            break;
        }
        default:
            break;
        }
    }
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    const auto seconds = static_cast<float>(dt);
    const struct {
        KeyAxis& axis;
        const char* name;
        SDL_Scancode negative[2], positive[2];
    } axes[] = {
        {horizontal_,
         "Horizontal",
         {SDL_SCANCODE_LEFT, SDL_SCANCODE_A},
         {SDL_SCANCODE_RIGHT, SDL_SCANCODE_D}},
        {vertical_,
         "Vertical",
         {SDL_SCANCODE_DOWN, SDL_SCANCODE_S},
         {SDL_SCANCODE_UP, SDL_SCANCODE_W}},
    };
    for (const auto& a : axes) {
        const float before = a.axis.value();
        const float after = a.axis.update(keys[a.negative[0]] || keys[a.negative[1]],
                                          keys[a.positive[0]] || keys[a.positive[1]], seconds);
        if (after != before) game_.input().queue(input::Axis{a.name, after});
    }
}

void Player::queuePointer(Uint32 type, Vec2 windowPoint, Vec2 windowSize) {
    const Vec2 at = windowToScreen(windowPoint, windowSize.x, windowSize.y);
    if (type == SDL_MOUSEBUTTONDOWN)
        game_.input().queue(input::PointerDown{at});
    else if (type == SDL_MOUSEBUTTONUP)
        game_.input().queue(input::PointerUp{at});
    else
        game_.input().queue(input::PointerMove{at});
}

} // namespace tapfall
