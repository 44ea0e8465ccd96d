#pragma once
// The on-screen UI: plain panels, text labels and buttons. Each sits on its scene object's
// rectangle (UiRect) on the 1080 × 1920 canvas; the renderer draws them from this model, from
// the game's draw list, which they are on while their object is active. An element with a
// ScreenAnchor is placed on the whole screen (or its safe area) instead of the canvas, so
// that a screen of another shape than the canvas's is used to its edges.

#include "engine/assets.h"
#include "engine/field_codec.h"
#include "engine/math.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tapfall {

enum class TextAlignment { Left, Center, Right };

class Panel : public Component {
public:
    Color color{1, 1, 1, 1};
    const Sprite* image = nullptr;
    static void describe(ClassBuilder<Panel>& c);

private:
    void onObjectActivity(bool active) override;
};

class TextLabel : public Component {
public:
    std::string text;
    Color color{0, 0, 0, 1};
    float fontSize = 40;
    TextAlignment alignment = TextAlignment::Center;
    static void describe(ClassBuilder<TextLabel>& c);

private:
    void onObjectActivity(bool active) override;
};

// Places its element's rectangle in the whole screen, or in its safe area, instead of its
// parent's: the anchors then reach the screen's edges, bars included, or stop short of a notch,
// rounded corners or a system bar. Sizes and offsets stay in canvas units, at the canvas's
// scale. Without one, an element keeps its letterboxed place on the canvas.
enum class ScreenArea { Screen, SafeArea };
class ScreenAnchor : public Component {
public:
    ScreenArea area = ScreenArea::Screen;
    static void describe(ClassBuilder<ScreenAnchor>& c);
};

// A click listener bound in scene data: a public operation of a script, with its argument.
struct ClickBinding {
    Ref<Component> target;
    const OpInfo* op = nullptr;
    OpArg arg;
};

class Button : public Component {
public:
    bool interactable = true;
    Color color{1, 1, 1, 1};
    std::vector<ClickBinding> onClick;
    std::string key; // a key of the keyboard that clicks it too (input.h's key names); "" none

    // A listener added by a script; it is dropped once its owner is destroyed.
    void addListener(Component& owner, std::function<void()> listener);
    void removeAllListeners() { listeners_.clear(); }

    // A player's click: runs the bound operations, then the added listeners, in order.
    // Ignored unless the button is enabled on an active object and interactable.
    void click();

    static void describe(ClassBuilder<Button>& c);

private:
    struct Listener {
        Ref<Component> owner;
        std::function<void()> call;
    };
    std::vector<Listener> listeners_;
    void onObjectActivity(bool active) override;
};

template <>
struct FieldCodec<TextAlignment> {
    static std::string expected() { return "\"left\", \"center\" or \"right\""; }
    static std::string schema() { return R"({"enum": ["left", "center", "right"]})"; }
    static bool read(const JsonValue& v, DataContext&, TextAlignment& out, std::string&);
    static void write(TextAlignment v, ValueWriter& w);
};

template <>
struct FieldCodec<ScreenArea> {
    static std::string expected() { return "\"screen\" or \"safeArea\""; }
    static std::string schema() { return R"({"enum": ["screen", "safeArea"]})"; }
    static bool read(const JsonValue& v, DataContext&, ScreenArea& out, std::string&);
};

template <>
struct FieldCodec<ClickBinding> {
    static std::string expected() {
        return "a click listener {\"target\": \"id\", \"script\": \"Class\", \"op\": \"Name\"} "
               "with an \"arg\" when the operation takes one";
    }
    // The script classes and the operations a button can run (of no argument or one).
    static std::string schema();
    // The target kept as its place among the file's objects with an id.
    struct Stored {
        std::size_t target = 0;
        const ClassInfo* script = nullptr;
        const OpInfo* op = nullptr;
        OpArg arg;
    };
    static bool read(const JsonValue& v, DataContext& ctx, Stored& out, std::string& why);
    static void resolve(ClickBinding& out, const Stored& stored, const BuildContext& ctx);
};

// Screen pixels on each side that the device keeps for itself (a notch, rounded corners, a
// system bar): what is drawn there may be hidden, and taps there may not arrive.
struct ScreenInsets {
    float left = 0, bottom = 0, right = 0, top = 0;
};

// The canvas on a real screen: the reference screen scaled to fit, letterboxed.
struct Canvas {
    float screenWidth = kReferenceWidth;
    float screenHeight = kReferenceHeight;
    float scale() const;
    Rect screenRect() const; // the canvas on the screen, in screen pixels
    Rect fullScreen() const; // the whole screen, bars included
    Rect safeArea() const;   // the whole screen less the safe insets
    // The screen rectangle of a UI element, through its parents' rectangles.
    Rect rectOf(const SceneObject& object) const;
    // The same, given the screen rectangle it sits in (its parent's, or the canvas's): for a
    // walk down the tree that has the parent's at hand.
    Rect rectIn(const SceneObject& object, Rect parent) const;

    ScreenInsets safeInsets{}; // none unless the platform or the runner says so
};

// The screen rectangles of many UI elements in one pass (drawing a frame, finding the element
// under a tap): each parent's rectangle is worked out once and kept for the pass, where
// Canvas::rectOf works out every parent's again for each of its children.
class CanvasRects {
public:
    explicit CanvasRects(const Canvas& canvas) : canvas_(canvas) {}
    Rect of(const SceneObject& object);

private:
    // The rectangle the object sits in: its nearest parent's with a rectangle, or the canvas.
    Rect around(const SceneObject& object);

    const Canvas& canvas_;
    std::unordered_map<const SceneObject*, Rect> parents_;
};

} // namespace tapfall
