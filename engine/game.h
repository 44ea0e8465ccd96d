#pragma once
// The running game: the front that scripts, the programs and the tests use. It owns the
// engine's parts (entity_table.h, scene_graph.h, script_lists.h, scheduler.h, report_bus.h,
// class_instances.h, error_guard.h) and the services scripts reach (time, log, store, input,
// scenes, physics, content), and runs the frame over them; docs/engine.md tells the order.
// Class-wide state of the scripts lives here too, so that every test can build a fresh game.

#include "engine/class_instances.h"
#include "engine/device.h"
#include "engine/draw_list.h"
#include "engine/entity_table.h"
#include "engine/error_guard.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/registry.h"
#include "engine/report_bus.h"
#include "engine/scene_graph.h"
#include "engine/scene_manager.h"
#include "engine/scheduler.h"
#include "engine/script_lists.h"
#include "engine/sky.h"
#include "engine/time.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace tapfall {

class AnimationController;
class AudioSink;
class Content;
class DataFolder;
class Input;
class ObjectTemplate;
class Physics2D;
class Physics3D;
class PreferencesStore;

struct GameOptions {
    std::filesystem::path contentDirectory;
    std::filesystem::path builtAssetsDirectory; // the build's art and sounds; may be empty
    // Where the store and the arcade's save file are kept: the platform's folder, or else a
    // folder on disk (DiskDataFolder) at dataDirectory; with neither they live in memory only.
    std::shared_ptr<DataFolder> dataFolder;
    std::filesystem::path dataDirectory;
    std::uint64_t seed = 1;
    // Where the log goes from the very start (a damaged store is reported while opening).
    Log::Sink logSink;
};

class Game {
public:
    // Reads the scene list and opens the store. Throws ContentError for a bad scene list.
    // The first scene is entered by start().
    explicit Game(GameOptions options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Builds a scene as the first one, outside any frame: by name, or the first of the list.
    // False (with an error line) when it cannot be loaded.
    bool start(std::string_view sceneName = {});

    // One frame, with the platform's frame time in seconds.
    void step(double frameSeconds);

    // The end of a run: a store change that no script saved (a delete-all is not followed by
    // a save) is written now, so that it is not lost at the next launch, and every save has
    // reached the disk when it returns.
    void shutdown();

    Time& time() { return time_; }
    Log& log() { return log_; }
    PreferencesStore& store() { return *store_; }
    // Null when saves live in memory only.
    DataFolder* dataFolder() { return dataFolder_.get(); }
    Random& random() { return random_; }
    Input& input() { return *input_; }
    SceneManager& scenes() { return scenes_; }
    Device& device() { return device_; }
    // The sky in use and the ambient light; each scene load sets its own sky.
    Environment& environment() { return environment_; }
    Content& content() { return *content_; }
    // What the renderer draws, kept by the drawn components.
    DrawList& drawList() { return drawList_; }
    Physics3D& physics3d() { return *physics3d_; }
    Physics2D& physics2d() { return *physics2d_; }
    // Where sound players send what they play: set by the platform that mixes sound, none in
    // headless runs. The game does not own it: it must outlive the last frame and shutdown,
    // and may go before the game itself.
    AudioSink* audioSink() const { return audioSink_; }
    void setAudioSink(AudioSink* sink) { audioSink_ = sink; }

    // Called by the physics worlds while they step; the scripts on both objects hear of it
    // once the worlds have stepped.
    void queueReport(ReportKind kind, SceneObject& a, SceneObject& b) {
        reports_.queue(kind, a, b);
    }
    // Tells the scripts on `to` at once. For a pair that a world ends because one side left
    // it (and may be about to be destroyed): only the remaining side hears of it.
    void deliverReport(ReportKind kind, SceneObject& to, SceneObject& other) {
        reports_.deliver(kind, to, other);
    }
    // Called by an object whose transform a script changed.
    void objectMoved(SceneObject& object);
    // Animation controllers, advanced after the per-frame steps.
    void addAnimator(AnimationController& animator) { animators_.push_back(&animator); }
    void removeAnimator(AnimationController& animator) { std::erase(animators_, &animator); }

    // True once a scene failed to load because of its data (or an unknown scene was asked
    // for); the runner ends with an error status.
    bool contentFailed() const { return scenes_.contentFailed(); }

    // Objects.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    template <class T>
    T& addComponent(SceneObject& object) {
        auto owned = std::make_unique<T>();
        T& component = *owned;
        attach(object, std::move(owned));
        return component;
    }
    SceneObject& instantiate(const ObjectTemplate& from, Vec3 position, Quat rotation,
                             SceneObject* parent = nullptr);
    // Removes the object with its children at the end of this frame, or `delay` seconds of
    // game time later.
    void destroy(SceneObject& object, double delay = 0);
    // Keeps the object's root alive across scene loads.
    void keepAlive(SceneObject& object) {
        SceneGraph::keepAlive(object);
        drawList_.treeChanged(); // the kept roots come after the scene's
    }

    // Every loaded root object, in order: the scene's, then those kept alive.
    std::vector<SceneObject*> roots() const { return graph_.roots(); }
    SceneObject* findByPath(std::string_view path) const { return graph_.findByPath(path); }
    // Active objects only.
    std::vector<SceneObject*> findObjectsWithTag(std::string_view tag) const {
        return graph_.findObjectsWithTag(tag);
    }
    // The first script of class T that is enabled on an active object, in creation order.
    template <class T>
    T* findFirstActive() const {
        return scripts_.findFirstActive<T>();
    }

    // Class-wide fields.
    template <class T>
    Ref<T>& classInstance() {
        return classInstances_.of<T>();
    }
    // A registered instance: the first live one is kept; a later one removes its own object
    // and returns false.
    template <class T>
    bool registerInstance(T& self) {
        Ref<T>& current = classInstance<T>();
        if (current && current.get() != &self) {
            destroy(self.object());
            return false;
        }
        current = &self;
        return true;
    }
    // The find-or-create accessor: the remembered instance if present, else the first active
    // one, else a new object of that name with a new T, handed to `made` before it is
    // remembered.
    template <class T, class Made = void (*)(T&)>
    T& findOrCreateInstance(
        std::string objectName, Made made = [](T&) {}) {
        Ref<T>& current = classInstance<T>();
        if (!current) {
            if (T* found = findFirstActive<T>()) {
                current = found;
            } else {
                T& created = addComponent<T>(createObject(std::move(objectName)));
                made(created);
                current = &created;
            }
        }
        return *current;
    }

    // Calls into scripts. A script error ends the call with one error line naming the class,
    // the step and what was missing.
    template <class F>
    void guard(const Component& who, std::string_view step, F&& call) {
        guard_.guard(who, step, std::forward<F>(call));
    }
    void reportScriptError(const Component& who, std::string_view step, const ScriptError& e) {
        guard_.report(who, step, e);
    }
    void callOperation(Component& target, const OpInfo& op, const OpArg& arg);
    // An operation of any number of arguments, one value of each of its kinds.
    void callOperationWith(Component& target, const OpInfo& op, const std::vector<OpArg>& args);

    // Told of every step of a script, operation and routine resumption as it is about to run
    // (the runner's --trace): the component and the step's name. Unset, it costs one test.
    using StepTracer = ErrorGuard::StepTracer;
    void setStepTracer(StepTracer tracer) { guard_.setTracer(std::move(tracer)); }

    // Routines and delayed calls (Script's helpers land here).
    void startRoutine(Script& owner, Routine routine) {
        scheduler_.startRoutine(owner, std::move(routine));
    }
    void invoke(Script& owner, std::string_view op, double delay) {
        scheduler_.invoke(owner, op, delay);
    }

    Entity* entityAt(Handle handle) const { return entities_.at(handle); }

private:
    // An object's own setActive and setParent change the scene graph; the scene builder
    // attaches components in two halves around the assignment of their fields.
    friend class SceneObject;
    friend class SceneBuilder;

    // Attaching, in two halves: linking gives the component its slot, its object and its
    // place in the script lists; finishing starts it, at once if its object is active. A
    // script attaching at run time does both; a scene file assigns the fields between.
    void linkComponent(SceneObject& object, std::unique_ptr<Component> component) {
        Component& c = *component;
        entities_.add(c);
        SceneGraph::link(object, std::move(component));
        if (auto* script = dynamic_cast<Script*>(&c)) scripts_.add(*script);
    }
    void finishAttach(Component& component) { graph_.finishAttach(component); }
    void attach(SceneObject& object, std::unique_ptr<Component> component);
    // The scene builder's objects: inactive until their whole file is built, then activated
    // from their roots in tree order, which runs the creation and enable steps.
    SceneObject& createBuilt(std::string name, SceneObject* parent, bool activeSelf);
    void activateBuilt(SceneObject& root) { graph_.updateActivity(root); }
    SceneObject& newObject(std::string&& name);

    void runPhysicsSteps();
    void runAnimations();
    void runEndOfFrame();
    void logDataFolderProblems();
    // Destruction in two passes. Marking runs the destroy steps of a tree, takes it out of the
    // scene and ends its handles at once; the sweep, once at the end of the frame, ends the
    // marked scripts' routines and delayed calls, and from time to time drops everything
    // marked from the script lists in one pass over each and frees it. Destroying k objects
    // costs k, not k times the scene.
    void markDestroyed(SceneObject& object);
    void sweepDestroyed();
    void enterScene(int buildIndex);

    std::unique_ptr<Content> content_;
    Log log_;
    std::shared_ptr<DataFolder> dataFolder_; // before the store, which writes through it
    std::unique_ptr<PreferencesStore> store_;
    Random random_;
    Time time_;
    std::unique_ptr<Input> input_;
    Device device_;
    Environment environment_;
    SceneManager scenes_{*this};
    DrawList drawList_;
    std::unique_ptr<Physics3D> physics3d_;
    std::unique_ptr<Physics2D> physics2d_;
    AudioSink* audioSink_ = nullptr;
    std::vector<AnimationController*> animators_;

    ErrorGuard guard_{log_};
    EntityTable entities_{*this};
    Scheduler scheduler_{*this, guard_};
    ScriptLists scripts_{guard_, scheduler_};
    SceneGraph graph_{scripts_};
    ReportBus reports_{guard_};
    ClassInstances classInstances_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    double physicsAccumulator_ = 0;
    bool firstFrame_ = true;
};

template <class T>
T& SceneObject::addComponent() {
    return game().addComponent<T>(*this);
}

} // namespace tapfall
