#pragma once
// Pointer, touch and axis input. The platform queues events; the engine applies them in the
// input step of the frame, so scripts see this frame's presses in their per-frame steps.

#include "engine/math.h"
#include "engine/registry.h"
#include "engine/ui.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tapfall {

class Game;

namespace input {
struct PointerDown {
    Vec2 at;
};
struct PointerMove {
    Vec2 at;
};
struct PointerUp {
    Vec2 at;
};
// A player's click on the button of the object at a path.
struct Click {
    std::string path;
};
// The pointer pressed on, or released from, the collider of the object at a path.
struct Press {
    std::string path;
};
struct Release {
    std::string path;
};
struct Axis {
    std::string name;
    float value = 0;
};
// A key of the keyboard pressed (gone down), by one of the names of isKeyName.
struct Key {
    std::string name;
};
// A public operation called as a button binding would call it: with `arg` when it takes
// no argument or one, with `args` when it takes more.
struct Call {
    std::string path;
    std::string script;
    std::string op;
    OpArg arg;
    std::vector<OpArg> args = {};
};
// A registered field of the first script of a class on the object at a path, set to a value
// of the scene data's notation that stands on its own: its JSON text, and the value decoded
// from it beforehand.
struct Set {
    std::string path;
    std::string script;
    std::string field;
    std::string value;
    FieldValue decoded;
};
// The object at a path moved to a world position, and turned to a world rotation (Euler
// degrees) when one is given, as a script moving its transform would.
struct Place {
    std::string path;
    Vec3 position;
    std::optional<Vec3> rotation;
};
} // namespace input

using InputEvent = std::variant<input::PointerDown, input::PointerMove, input::PointerUp,
                                input::Click, input::Press, input::Release, input::Axis,
                                input::Call, input::Set, input::Place, input::Key>;

// The keys the game knows by name: "Left", "Right", "Up", "Down", "Space" and "Enter".
bool isKeyName(std::string_view name);

class Input {
public:
    // Read by scripts.
    bool pointerWentDown() const { return wentDown_; }
    bool pointerWentUp() const { return wentUp_; }
    bool pointerHeld() const { return held_; }
    Vec2 pointerPosition() const { return position_; }
    // The button the held pointer went down on (drawn pressed), or nullptr.
    const Button* pressedButton() const { return pressedButton_.get(); }
    // The button the pointer went down on in this frame, whether or not it is still held.
    const Button* buttonWentDownOn() const { return downButton_.get(); }
    // The axis' last event value plus the on-screen controls held (OnScreenAxis), limited
    // to -1..1.
    float axis(std::string_view name) const;
    // Whether the key of that name went down in this frame. A key going down also clicks every
    // button whose `key` it is.
    bool keyWentDown(std::string_view name) const;
    float screenWidth() const { return canvas_.screenWidth; }
    float screenHeight() const { return canvas_.screenHeight; }
    const Canvas& canvas() const { return canvas_; }

    // Fed by the platform.
    void queue(InputEvent event) { queued_.push_back(std::move(event)); }
    // What the next input step will apply, in order (a session recorder reads it).
    const std::vector<InputEvent>& queued() const { return queued_; }
    void setScreenSize(float width, float height);
    // The screen's safe insets, in its pixels; kept across changes of its size.
    void setSafeInsets(ScreenInsets insets) { canvas_.safeInsets = insets; }
    // Where events that name something missing are reported (the runner prints them).
    void setProblemReporter(std::function<void(const std::string&)> report) {
        report_ = std::move(report);
    }

private:
    friend class Game;
    void beginFrame();
    void dispatch(Game& game);
    void apply(Game& game, const InputEvent& event);
    Button* buttonAt(Game& game, Vec2 screenPoint) const;
    void problem(const std::string& what) const;

    std::vector<InputEvent> queued_;
    std::map<std::string, float, std::less<>> axes_;
    std::vector<std::string> keysDown_; // this frame's
    Canvas canvas_;
    Vec2 position_;
    bool wentDown_ = false, wentUp_ = false, held_ = false;
    Ref<Button> pressedButton_;
    Ref<Button> downButton_;
    Ref<SceneObject> pressedObject_;
    Ref<const SceneObject> heldElement_; // the UI element the held pointer went down on
    std::function<void(const std::string&)> report_;
};

} // namespace tapfall
