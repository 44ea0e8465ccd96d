/*
 * Turns queued input events into state that scripts can poll and into calls on buttons and
 * scripts. Game::step() calls beginFrame() to drop what lasts one frame, and later dispatch(),
 * which sends each event through apply() in the order it was queued. Pointer events find their
 * target by position, UI first and colliders after; the other events that act on an object name it
 * by path, and keys look up buttons by name. A press leaves its button, object and UI element in
 * members that the matching release reads and clears.
 */
#include "engine/input.h"

#include "engine/camera.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/on_screen_axis.h"
#include "engine/physics2d.h"
#include "engine/physics3d.h"

#include <algorithm>
#include <sstream>

namespace tapfall {

// Adds the value last set by an Axis event to what the held on-screen element gives, then clamps:
// 0.7 and 0.6 make 1, not 1.3. A name without a stored value counts as 0.
float Input::axis(std::string_view name) const {
    const auto it = axes_.find(name);
    const float value = it == axes_.end() ? 0.0f : it->second;
    return std::clamp(value + heldAxisValue(heldElement_.get(), name), -1.0f, 1.0f);
}

// The comparison is exact and case matters: "Space" is a key name, "space" is not.
bool isKeyName(std::string_view name) {
    for (const char* known : {"Left", "Right", "Up", "Down", "Space", "Enter"})
        if (name == known) return true;
    return false;
}

// True from the dispatch that applied the key until the next beginFrame(). Starts and physics
// steps run between those two in Game::step(), so they find the list empty; the per-frame steps
// see the key.
bool Input::keyWentDown(std::string_view name) const {
    return std::find(keysDown_.begin(), keysDown_.end(), name) != keysDown_.end();
}

// The canvas size serves both the UI hit test and the camera ray, so it must be in the same units
// as the pointer positions.
void Input::setScreenSize(float width, float height) {
    canvas_.screenWidth = width;
    canvas_.screenHeight = height;
}

void Input::beginFrame() {
    // Only one-frame state is cleared. The position, the held flag, the axis values and the
    // pressed targets carry over to later frames.
    wentDown_ = false;
    wentUp_ = false;
    downButton_ = {};
    keysDown_.clear();
}

void Input::problem(const std::string& what) const {
    if (report_) report_(what);
}

void Input::dispatch(Game& game) {
    // Taken out of the member first, so an event queued by a script during the loop waits for the
    // next dispatch and cannot disturb the iteration.
    auto events = std::move(queued_);
    queued_.clear();
    for (const InputEvent& e : events)
        apply(game, e);
}

namespace {
// The topmost panel or button under the point: the draw list's UI elements from the top.
const SceneObject* uiElementAt(Game& game, const Canvas& canvas, Vec2 point) {
    // An element that is neither button nor panel is skipped, so the press goes on to what lies
    // below it.
    CanvasRects rects(canvas);
    const auto& elements = game.drawList().uiElements();
    for (auto e = elements.rbegin(); e != elements.rend(); ++e)
        if (e->object->rect() && (e->button || e->panel) && rects.of(*e->object).contains(point))
            return e->object;
    return nullptr;
}

// "[x, y]", as input files write a point.
std::string pointText(Vec2 p) {
    std::ostringstream out;
    out << '[' << p.x << ", " << p.y << ']';
    return out.str();
}

// The button a UI element belongs to: its own or its nearest parent's. A panel without one
// covers what is beneath it.
Button* buttonOf(const SceneObject* element) {
    // The search starts at the element itself, so a panel nested in a button counts as that
    // button. A null element gives null.
    for (const SceneObject* o = element; o; o = o->parent())
        if (auto* button = o->getComponent<Button>()) return button;
    return nullptr;
}

// The active buttons whose key is `name`, in tree order.
std::vector<Ref<Button>> buttonsWithKey(Game& game, const std::string& name) {
    // References, not pointers: when one click removes a later button, its entry turns null and
    // the caller skips it.
    std::vector<Ref<Button>> found;
    auto visit = [&](auto& self, SceneObject& o) -> void {
        // An inactive object ends the search of its whole subtree.
        if (!o.activeInHierarchy()) return;
        if (auto* button = o.getComponent<Button>(); button && button->key == name)
            found.emplace_back(*button);
        for (SceneObject* c : o.children())
            self(self, *c);
    };
    for (SceneObject* root : game.roots())
        visit(visit, *root);
    return found;
}

// The object whose collider is first along the main camera's ray through the point: a 3D
// collider, or the topmost 2D collider where the ray crosses the plane z = 0.
SceneObject* colliderObjectAt(Game& game, Vec2 point, float screenWidth, float screenHeight) {
    const Camera* camera = mainCamera(game);
    if (!camera) return nullptr;
    const Ray ray = camera->screenPointToRay(point, screenWidth, screenHeight);
    SceneObject* nearest = nullptr;
    // Starts at the far clip distance, so without a 3D hit a 2D collider still has to lie nearer
    // than that.
    float nearestDistance = camera->farClip;
    if (const auto hit = game.physics3d().raycast(ray.origin, ray.direction, camera->farClip)) {
        nearest = hit->object;
        nearestDistance = hit->distance;
    }
    // A ray parallel to the plane has no crossing, and the division below would be by zero.
    if (ray.direction.z != 0) {
        // From z = -10 with direction z = 1 the crossing is at distance 10. A negative result
        // means the plane is behind the camera. A 3D hit at 8 keeps the press, and at equal
        // distance the 3D hit wins too.
        const float distance = -ray.origin.z / ray.direction.z;
        if (distance >= 0 && distance < nearestDistance) {
            const Vec3 at = ray.origin + ray.direction * distance;
            const auto colliders = game.physics2d().overlapPoint({at.x, at.y});
            // The last attached is on top.
            if (!colliders.empty()) nearest = &colliders.back()->object();
        }
    }
    return nearest;
}

void pointerStep(Game& game, SceneObject& object, bool down) {
    // The size is read again on each pass, since a handler may add components. The enabled test is
    // also made just before each call, so a script disabled by an earlier handler is passed over.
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

// Follows the same path as a pointer press, so its result can be compared with the button
// remembered from that press.
Button* Input::buttonAt(Game& game, Vec2 point) const {
    return buttonOf(uiElementAt(game, canvas_, point));
}

namespace {
// The first component of a registered class (or of one derived from it) on an object, with
// that class; the target is null when the object has none, the class null when none is
// registered by that name.
struct ScriptOn {
    Component* target = nullptr;
    const ClassInfo* cls = nullptr;
};
ScriptOn firstOfClass(const SceneObject& object, const std::string& className) {
    const ClassInfo* cls = Registry::global().find(className);
    if (cls)
        for (const auto& c : object.components())
            if (cls->isInstance(*c)) return {c.get(), cls};
    return {nullptr, cls};
}

// What a value that stands on its own is read with: it names nothing of a scene.
class NoSceneContext : public BuildContext {
public:
    // Any index gives null, so a field set by an input event cannot be made to refer to a scene
    // object this way.
    SceneObject* objectAt(std::size_t) const override { return nullptr; }
};
} // namespace

// The lambda is compiled once for each event type and keeps only the matching branch. A return
// inside a branch leaves the lambda, which ends this event alone; the rest of the queue still
// runs.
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
                const SceneObject* element = uiElementAt(game, canvas_, e.at);
                pressedButton_ = buttonOf(element);
                // Two members for one button: downButton_ is dropped at the next beginFrame(),
                // pressedButton_ stays until the release.
                downButton_ = pressedButton_;
                heldElement_ = element;
                // What is on the UI takes the press before the world behind it.
                pressedObject_ = element ? nullptr
                                         : colliderObjectAt(game, e.at, canvas_.screenWidth,
                                                            canvas_.screenHeight);
                // Traced before any script is called, so the line tells what was hit and not what
                // a handler made of it.
                if (trace_)
                    trace_("down " + pointText(e.at) + ": " +
                           (pressedButton_   ? "button \"" + pressedButton_->object().path() + "\""
                            : element        ? "panel \"" + element->path() + "\""
                            : pressedObject_ ? "collider \"" + pressedObject_->path() + "\""
                                             : std::string("nothing")));
                // A press on a collider calls its scripts at once; a press on a button calls
                // nothing until the release.
                if (SceneObject* o = pressedObject_.get()) pointerStep(game, *o, true);
            } else if constexpr (std::is_same_v<E, input::PointerMove>) {
                position_ = e.at;
            } else if constexpr (std::is_same_v<E, input::PointerUp>) {
                position_ = e.at;
                wentUp_ = true;
                held_ = false;
                heldElement_ = {};
                // Null when the button has gone since the press.
                Button* pressed = pressedButton_.get();
                // Forgotten before the click below, so a handler does not find the button still
                // pressed.
                pressedButton_ = {};
                // Press and release must meet the same button: down on A and up on B clicks
                // neither. The first test keeps a release over empty space, where both sides are
                // null, from counting as a click.
                const bool clicked = pressed && buttonAt(game, e.at) == pressed;
                if (trace_)
                    trace_("up " + pointText(e.at) + ": " +
                           (clicked          ? "click on \"" + pressed->object().path() + "\""
                            : pressedObject_ ? "collider \"" + pressedObject_->path() + "\""
                            : pressed        ? "off its button, no click"
                                             : std::string("nothing")));
                if (clicked) pressed->click();
                // The release goes to the object that took the press, wherever the pointer is now.
                // The reference is read after the click, which may have changed the scene.
                if (SceneObject* o = pressedObject_.get()) pointerStep(game, *o, false);
                pressedObject_ = {};
            } else if constexpr (std::is_same_v<E, input::Click>) {
                // Clicks by path with no hit test, so a panel covering the button does not block
                // it, and the pointer state stays as it was.
                if (SceneObject* o = objectAt(e.path)) {
                    if (auto* button = o->getComponent<Button>())
                        button->click();
                    else
                        problem("the object at \"" + e.path + "\" has no Button");
                }
            } else if constexpr (std::is_same_v<E, input::Press>) {
                if (SceneObject* o = objectAt(e.path)) {
                    // Remembered as a pointer press would be, so a later Release or PointerUp
                    // reaches this object.
                    pressedObject_ = o;
                    pointerStep(game, *o, true);
                }
            } else if constexpr (std::is_same_v<E, input::Release>) {
                SceneObject* o = pressedObject_.get();
                // The path counts only when no pressed object is left, either because nothing was
                // pressed or because it has been removed.
                if (!o) o = objectAt(e.path);
                pressedObject_ = {};
                if (o) pointerStep(game, *o, false);
            } else if constexpr (std::is_same_v<E, input::Axis>) {
                // The value stays until another event for the same axis replaces it, so letting go
                // has to be sent as a value of 0.
                axes_[e.name] = e.value;
            } else if constexpr (std::is_same_v<E, input::Key>) {
                // Recorded before the clicks, so their handlers already see the key as down.
                keysDown_.push_back(e.name);
                // Found first: a click may change the tree.
                for (const Ref<Button>& button : buttonsWithKey(game, e.name))
                    if (Button* b = button.get()) b->click();
            } else if constexpr (std::is_same_v<E, input::Call>) {
                SceneObject* o = objectAt(e.path);
                if (!o) return;
                const auto [target, cls] = firstOfClass(*o, e.script);
                const OpInfo* op = cls ? cls->op(e.op) : nullptr;
                // Both tests are needed: the class can be registered and have the operation while
                // this object carries no component of it.
                if (!target || !op) {
                    problem("the object at \"" + e.path + "\" has no " + e.script + "." + e.op);
                    return;
                }
                // An operation with the single-argument form gets arg; the others get the whole
                // list. Both ways run under the game's guard, so a script error ends only this
                // call.
                if (op->call)
                    game.callOperation(*target, *op, e.arg);
                else
                    game.callOperationWith(*target, *op, e.args);
            } else if constexpr (std::is_same_v<E, input::Set>) {
                SceneObject* o = objectAt(e.path);
                if (!o) return;
                const auto [target, cls] = firstOfClass(*o, e.script);
                const FieldInfo* field = cls ? cls->field(e.field) : nullptr;
                if (!target || !field) {
                    problem("the object at \"" + e.path + "\" has no " + e.script);
                    return;
                }
                // The value arrives already decoded and is written straight into the component,
                // without the guard that operations run under.
                field->assign(*target, e.decoded, NoSceneContext());
            } else if constexpr (std::is_same_v<E, input::Place>) {
                if (SceneObject* o = objectAt(e.path)) {
                    // An event without a rotation leaves the object turned as it was.
                    o->setPosition(e.position);
                    if (e.rotation) o->setRotation(Quat::fromEuler(*e.rotation));
                }
            }
        },
        event);
}

} // namespace tapfall
