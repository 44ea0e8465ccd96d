#include "engine/input.h"

#include "engine/game.h"

namespace tapfall {

float Input::axis(std::string_view name) const {
    const auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::setScreenSize(float width, float height) {
    canvas_.screenWidth = width;
    canvas_.screenHeight = height;
}

void Input::beginFrame() {
    wentDown_ = false;
    wentUp_ = false;
}

void Input::problem(const std::string& what) const {
    if (report_) report_(what);
}

void Input::dispatch(Game& game) {
    auto events = std::move(queued_);
    queued_.clear();
    for (const InputEvent& e : events)
        apply(game, e);
}

Button* Input::buttonAt(Game& game, Vec2 point) const {
    // The topmost panel or button under the point takes it; later in the tree is on top.
    const SceneObject* hit = nullptr;
    auto visit = [&](auto& self, const SceneObject& o) -> void {
        if (!o.activeInHierarchy()) return;
        if (o.rect() && (o.getComponent<Button>() || o.getComponent<Panel>()) &&
            canvas_.rectOf(o).contains(point))
            hit = &o;
        for (const SceneObject* c : o.children())
            self(self, *c);
    };
    for (const SceneObject* root : game.roots())
        visit(visit, *root);
    for (const SceneObject* o = hit; o; o = o->parent())
        if (auto* button = o->getComponent<Button>()) return button;
    return nullptr;
}

namespace {
void pointerStep(Game& game, SceneObject& object, bool down) {
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        auto* script = dynamic_cast<Script*>(object.components()[i].get());
        if (!script || !script->isActiveAndEnabled()) continue;
        if (down)
            game.guard(*script, "onPointerDown", [script] { script->onPointerDown(); });
        else
            game.guard(*script, "onPointerUp", [script] { script->onPointerUp(); });
    }
}
} // namespace

void Input::apply(Game& game, const InputEvent& event) {
    auto objectAt = [&](const std::string& path) {
        SceneObject* o = game.findByPath(path);
        if (!o) problem("no object at \"" + path + "\"");
        return o;
    };
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, input::PointerDown>) {
                position_ = e.at;
                wentDown_ = true;
                held_ = true;
                pressedButton_ = buttonAt(game, e.at);
            } else if constexpr (std::is_same_v<E, input::PointerMove>) {
                position_ = e.at;
            } else if constexpr (std::is_same_v<E, input::PointerUp>) {
                position_ = e.at;
                wentUp_ = true;
                held_ = false;
                Button* pressed = pressedButton_.get();
                pressedButton_ = {};
                if (pressed && buttonAt(game, e.at) == pressed) pressed->click();
                if (SceneObject* o = pressedObject_.get()) pointerStep(game, *o, false);
                pressedObject_ = {};
            } else if constexpr (std::is_same_v<E, input::Click>) {
                if (SceneObject* o = objectAt(e.path)) {
                    if (auto* button = o->getComponent<Button>())
                        button->click();
                    else
                        problem("the object at \"" + e.path + "\" has no Button");
                }
            } else if constexpr (std::is_same_v<E, input::Press>) {
                if (SceneObject* o = objectAt(e.path)) {
                    pressedObject_ = o;
                    pointerStep(game, *o, true);
                }
            } else if constexpr (std::is_same_v<E, input::Release>) {
                SceneObject* o = pressedObject_.get();
                if (!o) o = objectAt(e.path);
                pressedObject_ = {};
                if (o) pointerStep(game, *o, false);
            } else if constexpr (std::is_same_v<E, input::Axis>) {
                axes_[e.name] = e.value;
            } else if constexpr (std::is_same_v<E, input::Call>) {
                SceneObject* o = objectAt(e.path);
                if (!o) return;
                const ClassInfo* cls = Registry::global().find(e.script);
                Component* target = nullptr;
                for (const auto& c : o->components())
                    if (cls && cls->isInstance(*c)) target = target ? target : c.get();
                const OpInfo* op = cls ? cls->op(e.op) : nullptr;
                if (!target || !op) {
                    problem("the object at \"" + e.path + "\" has no " + e.script + "." + e.op);
                    return;
                }
                game.callOperation(*target, *op, e.arg);
            }
        },
        event);
}

} // namespace tapfall
