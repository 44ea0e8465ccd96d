#pragma once
// The desktop player's window and frame: an SDL2 window with an OpenGL ES 2.0 context, the
// mouse, touch and keys fed to the game, and one call per frame (a browser calls it from its
// own loop, which cannot block).

#include "platform/input_mapping.h"

#include <SDL.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace tapfall {

class Game;
class GlRenderer;

struct PlatformError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct PlayerSettings {
    int windowWidth = 540, windowHeight = 960;
    std::optional<double> fixedFrameTime;            // else the measured time, clamped
    std::int64_t frames = 0;                         // 0: until the game ends
    std::optional<std::filesystem::path> screenshot; // taken after the last frame
    bool reportsDrawCalls = false;                   // the last frame's, in the log
    bool waitsOutFrames = true; // false where the caller's loop paces the frames (a browser's)
    // Waits out each frame also with a fixed frame time: a player that watches its files gives
    // a change on disk the time to be seen.
    bool keepsTime = false;
    // Called before each frame runs, with its number: scripted input goes in here.
    std::function<void(std::int64_t frame)> beforeFrame;
    // Called last before the game steps, once all of the frame's input is queued, with the
    // frame time it steps by: a session recorder takes the frame here.
    std::function<void(double dt)> beforeStep;
    // Called once the game has stepped, before the frame is drawn.
    std::function<void()> afterStep;
    // Called when F5 is pressed: the key that reloads the scene by hand.
    std::function<void()> reloadKey;
};

class Player {
public:
    // The longest frame time handed to the game: after a stall (a dragged window, a
    // debugger) the game goes on from where it was instead of leaping ahead.
    static constexpr double kLongestFrame = 1.0 / 3.0;

    // Opens the window; throws PlatformError naming what SDL or GL refused.
    Player(Game& game, PlayerSettings settings);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Input, one game frame, drawing, and the wait for the target frame rate. False once the
    // game is over: the window closed, the game asked to quit, the frames were played, or a
    // scene could not be loaded.
    bool frame();
    // Shows a message in the window's title, after the game's name; empty for none.
    void showMessage(const std::string& message);
    // 0; 1 when the screenshot could not be written; 2 when a scene could not be loaded.
    int status() const { return status_; }

private:
    void close();
    void handleEvents(double dt);
    // A mouse or finger event at a point of a window of that size.
    void queuePointer(Uint32 type, Vec2 windowPoint, Vec2 windowSize);

    Game& game_;
    PlayerSettings settings_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    std::int64_t frame_ = 0;
    std::chrono::steady_clock::time_point lastFrame_;
    KeyAxis horizontal_, vertical_;
    std::optional<SDL_FingerID> finger_; // the finger that drives the pointer
    int status_ = 0;
    std::string message_; // shown in the title
};

} // namespace tapfall
