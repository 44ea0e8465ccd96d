/*
 * Runs button clicks, reads the click bindings of scene data, and works out where elements sit on
 * the screen. A binding is built in two steps: read checks the JSON against the class registry and
 * keeps the target as an index, then resolve turns that index into the component that click calls.
 * Placement works down from the canvas or the screen: CanvasRects finds the rectangle around an
 * element, and Canvas::rectIn places the element inside it.
 */
#include "engine/ui.h"

#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/spelling.h"

#include <algorithm>
#include <set>

namespace tapfall {

void Panel::describe(ClassBuilder<Panel>& c) {
    c.field("color", &Panel::color);
    c.field("image", &Panel::image);
}
TAPFALL_REGISTER(Panel)

void Panel::onObjectActivity(bool active) {
    game().drawList().update(*this, active);
}

void TextLabel::describe(ClassBuilder<TextLabel>& c) {
    c.field("text", &TextLabel::text);
    c.field("color", &TextLabel::color);
    c.field("fontSize", &TextLabel::fontSize);
    c.field("alignment", &TextLabel::alignment);
}
TAPFALL_REGISTER(TextLabel)

void TextLabel::onObjectActivity(bool active) {
    game().drawList().update(*this, active);
}

void ScreenAnchor::describe(ClassBuilder<ScreenAnchor>& c) {
    c.field("area", &ScreenAnchor::area);
}
TAPFALL_REGISTER(ScreenAnchor)

void Button::describe(ClassBuilder<Button>& c) {
    c.field("interactable", &Button::interactable);
    c.field("color", &Button::color);
    c.field("onClick", &Button::onClick);
    c.field("key", &Button::key);
}
TAPFALL_REGISTER(Button)

void Button::onObjectActivity(bool active) {
    game().drawList().update(*this, active);
}

void Button::addListener(Component& owner, std::function<void()> listener) {
    listeners_.push_back({&owner, std::move(listener)});
}

void Button::click() {
    // Checked once, before anything runs: an operation that deactivates the button does not stop
    // the rest of this click.
    if (!interactable || !object().activeInHierarchy()) return;
    Game& g = game();
    // A binding whose target is gone is passed over. Its op is dereferenced unchecked, so a
    // binding with a live target must have one.
    for (const ClickBinding& binding : onClick)
        if (Component* target = binding.target.get())
            g.callOperation(*target, *binding.op, binding.arg);
    // Listeners may add listeners; run those that were there when the click came.
    const std::size_t count = listeners_.size();
    // The second bound covers a listener that calls removeAllListeners, which leaves the list
    // shorter than count.
    for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
        Component* owner = listeners_[i].owner.get();
        if (!owner) continue;
        // Copied because the listener may add to or clear listeners_, which would move or destroy
        // the stored function while it runs.
        auto call = listeners_[i].call;
        g.guard(*owner, "click listener", call);
    }
}

bool FieldCodec<TextAlignment>::read(const JsonValue& v, DataContext&, TextAlignment& out,
                                     std::string&) {
    // A value that is no string becomes an empty view, which matches no name: out is then Center
    // and the result false.
    const std::string_view s = v.isString() ? v.string() : std::string_view();
    out = s == "left"    ? TextAlignment::Left
          : s == "right" ? TextAlignment::Right
                         : TextAlignment::Center;
    return s == "left" || s == "center" || s == "right";
}

bool FieldCodec<ScreenArea>::read(const JsonValue& v, DataContext&, ScreenArea& out, std::string&) {
    const std::string_view s = v.isString() ? v.string() : std::string_view();
    out = s == "safeArea" ? ScreenArea::SafeArea : ScreenArea::Screen;
    return s == "screen" || s == "safeArea";
}

void FieldCodec<TextAlignment>::write(TextAlignment v, ValueWriter& w) {
    w.string(v == TextAlignment::Left ? "left" : v == TextAlignment::Right ? "right" : "center");
}

namespace {
// A button's argument for an operation taking `kind`; false when the value is not one.
bool readArg(const JsonValue* v, ArgKind kind, OpArg& out) {
    switch (kind) {
    case ArgKind::None:
        out = {};
        return !v || v->isNull();
    case ArgKind::Int:
        if (!v || !codec::isInt32(*v)) return false;
        out = static_cast<int>(v->number());
        return true;
    case ArgKind::Float: {
        std::string why;
        if (!v || !codec::number(*v, 1, why)) return false;
        out = codec::toFloat(*v);
        return true;
    }
    case ArgKind::String:
        if (!v || !v->isString()) return false;
        out = std::string(v->string());
        return true;
    case ArgKind::Bool:
        if (!v || !v->isBool()) return false;
        out = v->boolean();
        return true;
    }
    return false;
}
} // namespace

// The checks build on one another: the script class must be known before its component is looked
// for on the target, and the operation before its argument is read. When the result is false, out
// may be partly filled.
bool FieldCodec<ClickBinding>::read(const JsonValue& v, DataContext& ctx, Stored& out,
                                    std::string& why) {
    const JsonValue* target = v.isObject() ? v.find("target") : nullptr;
    const JsonValue* script = v.isObject() ? v.find("script") : nullptr;
    const JsonValue* op = v.isObject() ? v.find("op") : nullptr;
    if (!target || !target->isString() || !script || !script->isString() || !op || !op->isString())
        return false;
    if (const auto key = codec::unknownKey(v, {"target", "script", "op", "arg"})) {
        why = "unknown key \"" + std::string(*key) + "\"";
        return false;
    }
    const std::string scriptName(script->string());
    const std::string opName(op->string());
    out.script = Registry::global().find(scriptName);
    if (!out.script || !out.script->isScript) {
        std::vector<std::string_view> scripts;
        for (const auto& c : Registry::global().classes())
            if (c->isScript) scripts.push_back(c->name);
        why = "\"" + scriptName + "\" is not a script class" + didYouMean(scriptName, scripts);
        return false;
    }
    const IdentifiedObject* on =
        codec::componentOn(std::string(target->string()), out.script->type, ctx, why);
    if (!on) return false;
    out.target = on->index;
    out.op = out.script->op(opName);
    if (!out.op) {
        std::vector<std::string_view> ops;
        for (const OpInfo& o : out.script->ops)
            ops.push_back(o.name);
        why = scriptName + " has no public operation \"" + opName + "\"" + didYouMean(opName, ops);
        return false;
    }
    if (!out.op->call) {
        why = scriptName + "." + opName + " takes " + std::to_string(out.op->args.size()) +
              " arguments: a button passes at most one";
        return false;
    }
    if (!readArg(v.find("arg"), out.op->arg, out.arg)) {
        why = scriptName + "." + opName + " takes " + argKindName(out.op->arg);
        return false;
    }
    // std::get throws unless arg holds a string, so argNamesScene may only be set on an operation
    // whose argument kind is String.
    if (out.op->argNamesScene && !ctx.isScene(std::get<std::string>(out.arg), why)) return false;
    return true;
}

// The sets sort the names and merge operations that several classes share. The two enums are
// independent, so the schema admits an operation paired with the wrong script; read rejects that
// pair.
std::string FieldCodec<ClickBinding>::schema() {
    std::set<std::string> scripts, ops;
    for (const auto& c : Registry::global().classes())
        if (c->isScript) {
            scripts.insert(c->name);
            for (const OpInfo& op : c->ops)
                if (op.call) ops.insert(op.name);
        }
    const auto names = [](const std::set<std::string>& all) {
        std::string out;
        for (const std::string& n : all)
            out += (out.empty() ? "\"" : ", \"") + n + "\"";
        return out;
    };
    return R"({"type": "object", "properties": {"target": {"type": "string"}, "script": {"enum": [)" +
           names(scripts) + R"(]}, "op": {"enum": [)" + names(ops) +
           R"(]}, "arg": {"type": ["integer", "number", "string", "boolean"]}}, )"
           R"("required": ["target", "script", "op"], "additionalProperties": false})";
}

// Needs the result of a successful read: script is null in a default Stored and is dereferenced
// here.
void FieldCodec<ClickBinding>::resolve(ClickBinding& out, const Stored& stored,
                                       const BuildContext& ctx) {
    out.target = codec::findComponent(*ctx.objectAt(stored.target), stored.script->type);
    out.op = stored.op;
    out.arg = stored.arg;
}

// The smaller ratio wins, so that the whole canvas fits: a 1080 × 2400 screen gives min(1, 1.25) =
// 1.
float Canvas::scale() const {
    return std::min(screenWidth / kReferenceWidth, screenHeight / kReferenceHeight);
}

// Centres the scaled canvas, with equal bars on opposite sides. On a 1080 × 2400 screen it is 1080
// × 1920 at x = 0, y = 240.
Rect Canvas::screenRect() const {
    const float s = scale();
    const float w = kReferenceWidth * s, h = kReferenceHeight * s;
    return {(screenWidth - w) / 2, (screenHeight - h) / 2, w, h};
}

Rect Canvas::fullScreen() const {
    return {0, 0, screenWidth, screenHeight};
}

Rect Canvas::safeArea() const {
    const ScreenInsets& i = safeInsets;
    // Insets that add up to more than the screen give a size of zero, not a negative one.
    return {i.left, i.bottom, std::max(0.0f, screenWidth - i.left - i.right),
            std::max(0.0f, screenHeight - i.bottom - i.top)};
}

Rect Canvas::rectOf(const SceneObject& object) const {
    return CanvasRects(*this).of(object);
}

Rect Canvas::rectIn(const SceneObject& object, Rect parent) const {
    if (!object.rect()) return parent;
    // The anchor replaces the rectangle passed in, so an anchored element ignores where its
    // parents sit.
    if (const auto* anchor = object.getComponent<ScreenAnchor>())
        parent = anchor->area == ScreenArea::SafeArea ? safeArea() : fullScreen();
    // Rectangles are authored in canvas units; resolve them in screen pixels.
    UiRect r = *object.rect();
    // Anchors and pivot are fractions and need no scaling. At scale 0.5 a size of 100 units
    // becomes 50 pixels, added to an anchor span that is in pixels already.
    const float s = scale();
    r.position = r.position * s;
    r.size = r.size * s;
    return r.resolve(parent);
}

Rect CanvasRects::of(const SceneObject& object) {
    return canvas_.rectIn(object, around(object));
}

// Recurses through of() up to the canvas and stores each parent's rectangle on the way back.
// Entries are never refreshed, so an instance must not be used across a change to the rectangles,
// the hierarchy or the canvas.
Rect CanvasRects::around(const SceneObject& object) {
    for (const SceneObject* p = object.parent(); p; p = p->parent()) {
        if (!p->rect()) continue;
        if (const auto known = parents_.find(p); known != parents_.end()) return known->second;
        const Rect rect = of(*p);
        parents_.emplace(p, rect);
        return rect;
    }
    return canvas_.screenRect();
}

} // namespace tapfall
