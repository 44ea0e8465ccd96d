/*
 * Runs a state machine that poses one object from keyframes, and reads its states and transitions
 * from JSON. Each advance picks a starting state if none is playing, takes at most one transition,
 * moves the clocks on and then calls pose, in that order. Play, CrossFade and the transitions all
 * switch through enter, which sets up the new state and its fade. SetTrigger and SetBool only
 * record parameters; takeTransition acts on them at the next advance. current_ and fadingFrom_
 * point into the states vector, so that vector must not be changed while a state plays.
 */
#include "engine/animation.h"

#include "engine/game.h"

#include <cmath>
#include <set>

namespace tapfall {

void AnimationController::describe(ClassBuilder<AnimationController>& c) {
    c.field("states", &AnimationController::states);
    c.field("transitions", &AnimationController::transitions);
    c.field("defaultState", &AnimationController::defaultState);
    c.op("Play", &AnimationController::Play);
    c.op("SetTrigger", &AnimationController::SetTrigger);
    c.op("CrossFade", &AnimationController::CrossFade);
    c.op("SetBool", &AnimationController::SetBool);
}
TAPFALL_REGISTER(AnimationController)

void AnimationController::onAttach() {
    game().addAnimator(*this);
}
void AnimationController::onRemove() {
    game().removeAnimator(*this);
}

// Takes the first state of that name, so a later duplicate is not reached by name.
const AnimationState* AnimationController::find(const std::string& name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

bool AnimationController::enter(const std::string& name, float normalizedDuration) {
    const AnimationState* next = find(name);
    // An unknown name returns before any field changes, so the state now playing goes on
    // undisturbed.
    if (!next) {
        game().log().warning("AnimationController on \"" + object().name() + "\": no state \"" +
                             name + "\"");
        return false;
    }
    // The old state and its time are saved before current_ and time_ are overwritten. With no
    // state playing, current_ is null and there is nothing to fade from.
    fadingFrom_ = normalizedDuration > 0 ? current_ : nullptr;
    fromTime_ = time_;
    // A fraction of the new state's length: 0.25 into a 2 s state fades over 0.5 s.
    fadeLength_ = normalizedDuration * next->length;
    fadeElapsed_ = 0;
    current_ = next;
    time_ = 0;
    return true;
}

void AnimationController::Play(const std::string& state) {
    enter(state, 0);
}

void AnimationController::CrossFade(const std::string& state, float normalizedDuration) {
    enter(state, normalizedDuration);
}

void AnimationController::SetTrigger(const std::string& name) {
    // A trigger is held at most once, so setting it twice before it is used fires one transition,
    // not two.
    if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end())
        triggers_.push_back(name);
}

void AnimationController::ResetTrigger(const std::string& name) {
    std::erase(triggers_, name);
}

void AnimationController::SetBool(const std::string& name, bool value) {
    bools_[name] = value;
}

bool AnimationController::GetBool(const std::string& name) const {
    const auto it = bools_.find(name);
    // A bool that was never set reads as false.
    return it != bools_.end() && it->second;
}

const std::string& AnimationController::currentState() const {
    // Static because a reference is returned, which must outlive the call when no state is
    // playing.
    static const std::string none;
    return current_ ? current_->name : none;
}

float AnimationController::normalizedTime() const {
    return current_ && current_->length > 0 ? time_ / current_->length : 0;
}

// Tries the transitions in their authored order and stops at the first that holds and enters its
// state, so earlier entries have priority.
void AnimationController::takeTransition() {
    for (const AnimationTransition& t : transitions) {
        if (!t.from.empty() && (!current_ || current_->name != t.from)) continue;
        // An any-state transition does not re-enter its own target; otherwise a bool that stays
        // set would restart that state at every advance.
        if (t.from.empty() && current_ && current_->name == t.to) continue;
        bool holds = false;
        if (!t.trigger.empty()) {
            const auto it = std::find(triggers_.begin(), triggers_.end(), t.trigger);
            holds = it != triggers_.end();
            // The trigger is used up by the first transition that asks for it.
            if (holds) triggers_.erase(it);
        } else if (!t.boolName.empty()) {
            // An unset bool counts as false, so a transition that wants false holds from the
            // start.
            holds = GetBool(t.boolName) == t.boolValue;
        } else if (t.atEnd) {
            // time_ is not wrapped for a looping state, so this holds from the end of its first
            // round onwards.
            holds = normalizedTime() >= 1;
        }
        if (holds && enter(t.to, t.duration)) return;
    }
}

namespace {

// The track's value at `t` seconds: linear between keys, held before the first and after
// the last.
std::optional<Vec3> sample(const std::vector<Keyframe>& keys, float t) {
    if (keys.empty()) return std::nullopt;
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            const Keyframe& a = keys[i - 1];
            const Keyframe& b = keys[i];
            const float span = b.time - a.time;
            // For keys at 1 s and 3 s, t = 1.5 gives (1.5 - 1) / 2 = 0.25, a quarter of the way.
            return lerp(a.value, b.value, span > 0 ? (t - a.time) / span : 1);
        }
    return keys.back().value;
}

float wrapped(const AnimationState& s, float t) {
    return s.loop && s.length > 0 ? std::fmod(t, s.length) : t;
}

std::optional<Vec3> sampleState(const AnimationState& s, const std::vector<Keyframe>& keys,
                                float t) {
    return sample(keys, wrapped(s, t));
}

// The track's change from `a` to `b` seconds, counting whole loops in between.
Vec3 change(const AnimationState& s, const std::vector<Keyframe>& keys, float a, float b) {
    // Both samples are dereferenced, so callers check that the track is not empty.
    Vec3 d = *sampleState(s, keys, b) - *sampleState(s, keys, a);
    if (s.loop && s.length > 0) {
        // With a 2 s loop rising from 0 to 4, going from 1.75 s to 2.25 s samples 3.5 and 0.5, a
        // change of -3; the one loop boundary crossed adds 4 and gives the true step of 1.
        const float loops = std::floor(b / s.length) - std::floor(a / s.length);
        d = d + (*sample(keys, s.length) - *sample(keys, 0)) * loops;
    }
    return d;
}

} // namespace

void AnimationController::pose(float previousTime) {
    SceneObject& o = object();
    const AnimationState& s = *current_;
    if (s.additive) {
        if (!s.position.empty())
            o.setLocalPosition(o.localPosition() + change(s, s.position, previousTime, time_));
        if (!s.rotation.empty())
            o.setLocalRotation(Quat::fromEuler(change(s, s.rotation, previousTime, time_)) *
                               o.localRotation());
        if (!s.scale.empty())
            o.setLocalScale(o.localScale() + change(s, s.scale, previousTime, time_));
        return;
    }
    const float weight = fadingFrom_ && fadeLength_ > 0 ? clamp01(fadeElapsed_ / fadeLength_) : 1;
    auto blended = [&](auto track) -> std::optional<Vec3> {
        std::optional<Vec3> now = sampleState(s, s.*track, time_);
        // With no fade the weight is 1, which also keeps this test from reading a null
        // fadingFrom_. An additive old state has no absolute pose to blend from.
        if (!now || weight >= 1 || fadingFrom_->additive) return now;
        const std::optional<Vec3> before =
            sampleState(*fadingFrom_, fadingFrom_->*track, fromTime_);
        return before ? lerp(*before, *now, weight) : now;
    };
    // A track the state lacks leaves that part of the pose alone.
    if (auto p = blended(&AnimationState::position)) o.setLocalPosition(*p);
    if (auto r = blended(&AnimationState::rotation)) o.setLocalRotation(Quat::fromEuler(*r));
    if (auto sc = blended(&AnimationState::scale)) o.setLocalScale(*sc);
}

void AnimationController::advance(float seconds) {
    if (!current_) {
        if (states.empty()) return;
        enter(defaultState.empty() ? states.front().name : defaultState, 0);
        if (!current_) return;
    }
    takeTransition();
    // Read after takeTransition, which may have put time_ back to 0, so an additive state's first
    // change is measured from its own start.
    const float previous = time_;
    time_ += seconds;
    // The old state keeps playing while it fades out.
    fromTime_ += seconds;
    fadeElapsed_ += seconds;
    if (fadingFrom_ && fadeElapsed_ >= fadeLength_) fadingFrom_ = nullptr;
    pose(previous);
}

// ---- scene data ------------------------------------------------------------------------

namespace {

bool onlyKeys(const JsonValue& v, std::initializer_list<std::string_view> keys, std::string& why) {
    if (const auto key = codec::unknownKey(v, keys)) {
        why = "unknown key \"" + std::string(*key) + "\"";
        return false;
    }
    return true;
}

// The value under `key` into `out`, when there is one.
template <class T>
bool optionalValue(const JsonValue& v, const char* key, DataContext& ctx, T& out,
                   std::string& why) {
    const JsonValue* found = v.find(key);
    // An absent key succeeds and leaves the default in place.
    if (!found) return true;
    std::string inner;
    if (FieldCodec<T>::read(*found, ctx, out, inner)) return true;
    why = std::string("\"") + key + "\": expected " + FieldCodec<T>::expected() +
          (inner.empty() ? "" : " (" + inner + ")");
    return false;
}

} // namespace

bool FieldCodec<Keyframe>::read(const JsonValue& v, DataContext& ctx, Keyframe& out,
                                std::string& why) {
    if (!v.isArray() || v.items().size() != 2 || !v.items()[0].isNumber()) return false;
    out.time = codec::toFloat(v.items()[0]);
    return FieldCodec<Vec3>::read(v.items()[1], ctx, out.value, why);
}

bool FieldCodec<AnimationState>::read(const JsonValue& v, DataContext& ctx, AnimationState& out,
                                      std::string& why) {
    out = {};
    const JsonValue* name = v.isObject() ? v.find("name") : nullptr;
    if (!name || !name->isString()) {
        why = "a state needs a \"name\"";
        return false;
    }
    out.name = name->string();
    if (const JsonValue* length = v.find("length")) {
        if (!length->isNumber() || length->number() <= 0) {
            why = "\"length\" must be a positive number of seconds";
            return false;
        }
        out.length = codec::toFloat(*length);
    }
    return onlyKeys(v, {"name", "length", "loop", "additive", "position", "rotation", "scale"},
                    why) &&
           optionalValue(v, "loop", ctx, out.loop, why) &&
           optionalValue(v, "additive", ctx, out.additive, why) &&
           optionalValue(v, "position", ctx, out.position, why) &&
           optionalValue(v, "rotation", ctx, out.rotation, why) &&
           optionalValue(v, "scale", ctx, out.scale, why);
}

bool FieldCodec<AnimationTransition>::read(const JsonValue& v, DataContext& ctx,
                                           AnimationTransition& out, std::string& why) {
    out = {};
    const JsonValue* to = v.isObject() ? v.find("to") : nullptr;
    if (!to || !to->isString()) {
        why = "a transition needs \"to\": the name of a state";
        return false;
    }
    const JsonValue* atEnd = v.find("atEnd");
    // Trigger and bool count when present, atEnd only when true, so "trigger" beside "atEnd":
    // false is one condition and passes.
    const int conditions = int(v.find("trigger") != nullptr) + int(v.find("bool") != nullptr) +
                           int(atEnd && atEnd->isBool() && atEnd->boolean());
    if (conditions != 1) {
        why = "give exactly one condition: \"trigger\", \"bool\" (with \"value\") or \"atEnd\"";
        return false;
    }
    out.to = to->string();
    return onlyKeys(v, {"from", "to", "trigger", "bool", "value", "atEnd", "duration"}, why) &&
           optionalValue(v, "from", ctx, out.from, why) &&
           optionalValue(v, "trigger", ctx, out.trigger, why) &&
           optionalValue(v, "bool", ctx, out.boolName, why) &&
           optionalValue(v, "value", ctx, out.boolValue, why) &&
           optionalValue(v, "atEnd", ctx, out.atEnd, why) &&
           optionalValue(v, "duration", ctx, out.duration, why);
}

} // namespace tapfall
