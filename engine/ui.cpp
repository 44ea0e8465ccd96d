#include "engine/ui.h"

#include "engine/field_codec.h"
#include "engine/game.h"

#include <algorithm>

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
}
TAPFALL_REGISTER(Button)

void Button::onObjectActivity(bool active) {
    game().drawList().update(*this, active);
}

void Button::addListener(Component& owner, std::function<void()> listener) {
    listeners_.push_back({&owner, std::move(listener)});
}

void Button::click() {
    if (!interactable || !object().activeInHierarchy()) return;
    Game& g = game();
    for (const ClickBinding& binding : onClick)
        if (Component* target = binding.target.get())
            g.callOperation(*target, *binding.op, binding.arg);
    // Listeners may add listeners; run those that were there when the click came.
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
        Component* owner = listeners_[i].owner.get();
        if (!owner) continue;
        auto call = listeners_[i].call;
        g.guard(*owner, "click listener", call);
    }
}

bool FieldCodec<TextAlignment>::check(const nlohmann::json& v, DataContext&, std::string&) {
    return v == "left" || v == "center" || v == "right";
}

void FieldCodec<TextAlignment>::read(TextAlignment& out, const nlohmann::json& v,
                                     const BuildContext&) {
    out = v == "left"    ? TextAlignment::Left
          : v == "right" ? TextAlignment::Right
                         : TextAlignment::Center;
}

bool FieldCodec<ScreenArea>::check(const nlohmann::json& v, DataContext&, std::string&) {
    return v == "screen" || v == "safeArea";
}

void FieldCodec<ScreenArea>::read(ScreenArea& out, const nlohmann::json& v, const BuildContext&) {
    out = v == "safeArea" ? ScreenArea::SafeArea : ScreenArea::Screen;
}

nlohmann::json FieldCodec<TextAlignment>::write(TextAlignment v) {
    return v == TextAlignment::Left ? "left" : v == TextAlignment::Right ? "right" : "center";
}

namespace {
bool argMatches(const nlohmann::json& v, ArgKind kind) {
    switch (kind) {
    case ArgKind::None:
        return v.is_null();
    case ArgKind::Int:
        return codec::isInt32(v);
    case ArgKind::Float: {
        std::string why;
        return codec::number(v, 1, why);
    }
    case ArgKind::String:
        return v.is_string();
    case ArgKind::Bool:
        return v.is_boolean();
    }
    return false;
}

OpArg readArg(const nlohmann::json& v, ArgKind kind) {
    switch (kind) {
    case ArgKind::None:
        return {};
    case ArgKind::Int:
        return static_cast<int>(v.get<std::int64_t>());
    case ArgKind::Float:
        return static_cast<float>(v.get<double>());
    case ArgKind::String:
        return v.get<std::string>();
    case ArgKind::Bool:
        return v.get<bool>();
    }
    return {};
}
} // namespace

bool FieldCodec<ClickBinding>::check(const nlohmann::json& v, DataContext& ctx, std::string& why) {
    if (!v.is_object() || !v.contains("target") || !v["target"].is_string() ||
        !v.contains("script") || !v["script"].is_string() || !v.contains("op") ||
        !v["op"].is_string())
        return false;
    for (const auto& [key, value] : v.items())
        if (key != "target" && key != "script" && key != "op" && key != "arg") {
            why = "unknown key \"" + key + "\"";
            return false;
        }
    const std::string target = v["target"].get<std::string>();
    const std::string script = v["script"].get<std::string>();
    const std::string opName = v["op"].get<std::string>();
    const ClassInfo* cls = Registry::global().find(script);
    if (!cls || !cls->isScript) {
        why = "\"" + script + "\" is not a script class";
        return false;
    }
    if (!codec::componentOn(target, cls->type, ctx, why)) return false;
    const OpInfo* op = cls->op(opName);
    if (!op) {
        why = script + " has no public operation \"" + opName + "\"";
        return false;
    }
    if (!op->call) {
        why = script + "." + opName + " takes " + std::to_string(op->args.size()) +
              " arguments: a button passes at most one";
        return false;
    }
    const nlohmann::json arg = v.contains("arg") ? v["arg"] : nlohmann::json();
    if (!argMatches(arg, op->arg)) {
        why = script + "." + opName + " takes " + argKindName(op->arg);
        return false;
    }
    return true;
}

void FieldCodec<ClickBinding>::read(ClickBinding& out, const nlohmann::json& v,
                                    const BuildContext& ctx) {
    const ClassInfo* cls = Registry::global().find(v["script"].get<std::string>());
    SceneObject* target = ctx.objectById(v["target"].get<std::string>());
    out.target = codec::findComponent(*target, cls->type);
    out.op = cls->op(v["op"].get<std::string>());
    out.arg = readArg(v.contains("arg") ? v["arg"] : nlohmann::json(), out.op->arg);
}

float Canvas::scale() const {
    return std::min(screenWidth / kReferenceWidth, screenHeight / kReferenceHeight);
}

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
    return {i.left, i.bottom, std::max(0.0f, screenWidth - i.left - i.right),
            std::max(0.0f, screenHeight - i.bottom - i.top)};
}

Rect Canvas::rectOf(const SceneObject& object) const {
    Rect parent = screenRect();
    for (const SceneObject* p = object.parent(); p; p = p->parent())
        if (p->rect()) {
            parent = rectOf(*p);
            break;
        }
    return rectIn(object, parent);
}

Rect Canvas::rectIn(const SceneObject& object, Rect parent) const {
    if (!object.rect()) return parent;
    if (const auto* anchor = object.getComponent<ScreenAnchor>())
        parent = anchor->area == ScreenArea::SafeArea ? safeArea() : fullScreen();
    // Rectangles are authored in canvas units; resolve them in screen pixels.
    UiRect r = *object.rect();
    const float s = scale();
    r.position = r.position * s;
    r.size = r.size * s;
    return r.resolve(parent);
}

} // namespace tapfall
