#pragma once
// The base of every game script: the steps the engine calls, and what a script can reach.

#include "engine/routine.h"
#include "engine/scene_object.h"

#include <string>
#include <string_view>
#include <vector>

namespace tapfall {

class Log;
class PreferencesStore;
class Random;
class SceneManager;
class Input;
class Device;
struct Time;
class ObjectTemplate;

class Script : public Component {
public:
    bool enabled() const { return enabled_; }
    // Runs the enable or disable step inside this call when the object is active.
    void setEnabled(bool enabled);
    // Active and enabled: the script takes part in the frame.
    bool isActiveAndEnabled() const;

    // The steps. Each runs only while the script is enabled on an active object.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onTriggerEnter(SceneObject& /*other*/) {}
    virtual void onTriggerExit(SceneObject& /*other*/) {}
    virtual void onContact(SceneObject& /*other*/) {}
    virtual void onPointerDown() {}
    virtual void onPointerUp() {}
    virtual void onDestroy() {}

protected:
    SceneObject& transform() const { return object(); }

    // Timed routines and delayed calls owned by this script.
    void startRoutine(Routine routine);
    // Calls this script's public operation `op` (no argument) after `delay` seconds of game
    // time. The call is dropped if the script is destroyed first.
    void invoke(std::string_view op, double delay);

    // Objects.
    SceneObject& instantiate(const ObjectTemplate& from, Vec3 position, Quat rotation,
                             SceneObject* parent = nullptr);
    void destroy(SceneObject& target, double delay = 0);
    void keepAlive(SceneObject& target);
    std::vector<SceneObject*> findObjectsWithTag(std::string_view tag) const;

    Time& time() const;
    Log& log() const;
    PreferencesStore& store() const;
    Random& random() const;
    SceneManager& scenes() const;
    Input& input() const;
    Device& device() const;

private:
    friend class ScriptLists; // the script's life: created, started, active, destroyed
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool objectActive_ = false; // mirrors the object's active-in-hierarchy flag
    bool destroyed_ = false;
};

} // namespace tapfall
