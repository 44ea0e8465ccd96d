#pragma once
// The on-screen UI: plain panels, text labels and buttons. Each sits on its scene object's
// rectangle (UiRect) on the 1080 × 1920 canvas; the renderer draws them from this model.

#include "engine/assets.h"
#include "engine/field_codec.h"
#include "engine/math.h"

#include <functional>
#include <string>
#include <vector>

namespace tapfall {

enum class TextAlignment { Left, Center, Right };

class Panel : public Component {
public:
    Color color{1, 1, 1, 1};
    const Sprite* image = nullptr;
    static void describe(ClassBuilder<Panel>& c);
};

class TextLabel : public Component {
public:
    std::string text;
    Color color{0, 0, 0, 1};
    float fontSize = 40;
    TextAlignment alignment = TextAlignment::Center;
    static void describe(ClassBuilder<TextLabel>& c);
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
};

template <>
struct FieldCodec<TextAlignment> {
    static std::string expected() { return "\"left\", \"center\" or \"right\""; }
    static bool check(const nlohmann::json& v, DataContext&, std::string&);
    static void read(TextAlignment& out, const nlohmann::json& v, const BuildContext&);
    static nlohmann::json write(TextAlignment v);
};

template <>
struct FieldCodec<ClickBinding> {
    static std::string expected() {
        return "a click listener {\"target\": \"id\", \"script\": \"Class\", \"op\": \"Name\"} "
               "with an \"arg\" when the operation takes one";
    }
    static bool check(const nlohmann::json& v, DataContext& ctx, std::string& why);
    static void read(ClickBinding& out, const nlohmann::json& v, const BuildContext& ctx);
};

// The canvas on a real screen: the reference screen scaled to fit, letterboxed.
struct Canvas {
    float screenWidth = kReferenceWidth;
    float screenHeight = kReferenceHeight;
    float scale() const;
    Rect screenRect() const; // the canvas on the screen, in screen pixels
    // The screen rectangle of a UI element, through its parents' rectangles.
    Rect rectOf(const SceneObject& object) const;
    // The same, given the screen rectangle it sits in (its parent's, or the canvas's): for a
    // walk down the tree that has the parent's at hand.
    Rect rectIn(const SceneObject& object, Rect parent) const;
};

} // namespace tapfall
