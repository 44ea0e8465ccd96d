#pragma once
// The animation controller: a per-object state machine of named states, each of which may
// move the object's local position, rotation and scale along keyframes over its length.
// Scripts play or cross-fade to a state and set trigger and bool parameters; transitions
// authored in the scene data move between states when their condition holds. The engine
// advances every controller after the per-frame steps, by the scaled frame time.

#include "engine/field_codec.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tapfall {

struct Keyframe {
    float time = 0; // seconds from the start of the state
    Vec3 value;     // a position, Euler angles in degrees, or a scale
};

struct AnimationState {
    std::string name;
    float length = 1; // seconds
    bool loop = false;
    // Absolute tracks set the local pose; additive ones add their change since the last
    // frame, so that they combine with scripts that move the object too.
    bool additive = false;
    std::vector<Keyframe> position, rotation, scale;
};

// Leaves `from` (empty: any state) for `to` when the trigger is set, the bool has the wanted
// value, or (atEnd) the state has played to its end; the cross-fade lasts `duration` as a
// fraction of the new state's length.
struct AnimationTransition {
    std::string from;
    std::string to;
    std::string trigger;
    std::string boolName;
    bool boolValue = true;
    bool atEnd = false;
    float duration = 0;
};

class AnimationController : public Component {
public:
    std::vector<AnimationState> states;
    std::vector<AnimationTransition> transitions;
    std::string defaultState; // played when the controller first runs; empty: the first state

    // Starts a state from its beginning at once. An unknown name writes a warning.
    void Play(const std::string& state);
    // Blends from the current pose into the state over a fraction of its length.
    void CrossFade(const std::string& state, float normalizedDuration);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;

    const std::string& currentState() const;
    float normalizedTime() const; // of the current state: 0 at its start, 1 at its end

    // Advances by `seconds` of game time and poses the object.
    void advance(float seconds);

    static void describe(ClassBuilder<AnimationController>& c);

protected:
    void onAttach() override;
    void onRemove() override;

private:
    const AnimationState* find(const std::string& name) const;
    bool enter(const std::string& name, float normalizedDuration);
    void takeTransition();
    void pose(float previousTime);

    const AnimationState* current_ = nullptr;
    const AnimationState* fadingFrom_ = nullptr;
    float time_ = 0;     // in the current state
    float fromTime_ = 0; // in the state faded from
    float fadeLength_ = 0, fadeElapsed_ = 0;
    std::map<std::string, bool, std::less<>> bools_;
    std::vector<std::string> triggers_;
};

template <>
struct FieldCodec<Keyframe> {
    static std::string expected() { return "a keyframe [time, [x, y, z]]"; }
    static bool read(const JsonValue& v, DataContext& ctx, Keyframe& out, std::string& why);
};

template <>
struct FieldCodec<AnimationState> {
    static std::string expected() {
        return "a state {\"name\", \"length\", \"loop\", \"additive\", \"position\", "
               "\"rotation\", \"scale\"}";
    }
    static bool read(const JsonValue& v, DataContext& ctx, AnimationState& out, std::string& why);
};

template <>
struct FieldCodec<AnimationTransition> {
    static std::string expected() {
        return "a transition {\"from\", \"to\", and \"trigger\", \"bool\" with \"value\", or "
               "\"atEnd\"; \"duration\"}";
    }
    static bool read(const JsonValue& v, DataContext& ctx, AnimationTransition& out,
                     std::string& why);
};

} // namespace tapfall
