#pragma once
// The running game: the loaded objects and scripts, the frame, and the services scripts use.
// Class-wide state of the scripts (instance fields, registered instances) lives here too, so
// that every test can build a fresh game.

#include "engine/content.h"
#include "engine/data_folder.h"
#include "engine/device.h"
#include "engine/draw_list.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/preferences_store.h"
#include "engine/random.h"
#include "engine/registry.h"
#include "engine/scene_manager.h"
#include "engine/script.h"
#include "engine/time.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace tapfall {

class Physics3D;
class Physics2D;
class AnimationController;
class AudioSink;

// A trigger or contact report of a physics world, for the scripts on both objects.
enum class ReportKind { TriggerEnter, TriggerExit, Contact };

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
    Input& input() { return input_; }
    SceneManager& scenes() { return scenes_; }
    Device& device() { return device_; }
    // The sky in use and the ambient light; each scene load sets its own sky.
    Environment& environment() { return environment_; }
    Content& content() { return content_; }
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
    void queueReport(ReportKind kind, SceneObject& a, SceneObject& b);
    // Tells the scripts on `to` at once. For a pair that a world ends because one side left
    // it (and may be about to be destroyed): only the remaining side hears of it.
    void deliverReport(ReportKind kind, SceneObject& to, SceneObject& other);
    // Called by an object whose transform a script changed.
    void objectMoved(SceneObject& object);
    // Animation controllers, advanced after the per-frame steps.
    void addAnimator(AnimationController& animator) { animators_.push_back(&animator); }
    void removeAnimator(AnimationController& animator) { std::erase(animators_, &animator); }

    // True once a scene failed to load because of its data (or an unknown scene was asked
    // for); the runner ends with an error status.
    bool contentFailed() const { return contentFailed_; }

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
    void keepAlive(SceneObject& object);

    // Every loaded root object, in order: the scene's, then those kept alive.
    std::vector<SceneObject*> roots() const;
    SceneObject* findByPath(std::string_view path) const;
    std::vector<SceneObject*> findObjectsWithTag(std::string_view tag) const; // active only
    // The first script of class T that is enabled on an active object, in creation order.
    template <class T>
    T* findFirstActive() const {
        for (Script* s : scripts_)
            if (!s->destroyed_ && s->isActiveAndEnabled())
                if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    // Class-wide fields.
    template <class T>
    Ref<T>& classInstance() {
        auto& slot = classInstances_[typeid(T)];
        if (!slot) slot = std::make_shared<Ref<T>>();
        return *static_cast<Ref<T>*>(slot.get());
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
        if (stepTracer_) stepTracer_(who, step);
        try {
            call();
        } catch (const ScriptError& e) {
            reportScriptError(who, step, e);
        }
    }
    void reportScriptError(const Component& who, std::string_view step, const ScriptError& e);
    void callOperation(Component& target, const OpInfo& op, const OpArg& arg);
    // An operation of any number of arguments, one value of each of its kinds.
    void callOperationWith(Component& target, const OpInfo& op, const std::vector<OpArg>& args);

    // Told of every step of a script, operation and routine resumption as it is about to run
    // (the runner's --trace): the component and the step's name. Unset, it costs one test.
    using StepTracer = std::function<void(const Component&, std::string_view step)>;
    void setStepTracer(StepTracer tracer) { stepTracer_ = std::move(tracer); }

    // Routines and delayed calls (Script's helpers land here).
    void startRoutine(Script& owner, Routine routine);
    void invoke(Script& owner, std::string_view op, double delay);

    Entity* entityAt(Handle handle) const;

private:
    friend class SceneObject;
    friend class Script;
    friend class SceneBuilder;
    friend class SceneManager;
    friend class Input;

    struct Slot {
        Entity* entity = nullptr;
        std::uint32_t generation = 1;
    };
    // A waiting routine, delayed call or delayed destruction, in start order.
    struct Pending {
        enum class Kind { Routine, Call, Destroy };
        Kind kind = Kind::Routine;
        Routine::Handle routine;
        Script* owner = nullptr;
        std::string op;
        double due = 0;              // delayed calls and destructions: game time
        std::int64_t startFrame = 0; // they never run in the frame that asked for them
        Ref<SceneObject> target;
        bool finished = false;
        bool running = false;
    };

    void registerEntity(Entity& entity);
    void releaseEntity(Entity& entity);
    void attach(SceneObject& object, std::unique_ptr<Component> component);
    void addScript(Script& script);
    void addRoot(SceneObject& object);
    void removeRoot(SceneObject& object);
    void updateActivity(SceneObject& object);
    void scriptBecameActive(Script& script);
    void scriptBecameInactive(Script& script);
    void endRoutinesOf(const Script& script);

    void runStarts();
    void runPhysicsSteps();
    void deliverReports();
    void runFrames();
    void runAnimations();
    void runPending();
    bool isDue(const Pending& p) const;
    void sweepPending();
    void runEndOfFrame();
    void logDataFolderProblems();
    // Destruction in two passes. Marking runs the destroy steps of a tree, takes it out of the
    // scene and ends its handles at once; the sweep, once at the end of the frame, ends the
    // marked scripts' routines and delayed calls, and from time to time drops everything
    // marked from the script lists in one pass over each and frees it. Destroying k objects
    // costs k, not k times the scene.
    void markDestroyed(SceneObject& object);
    void sweepDestroyed();
    void collectTree(SceneObject& object, std::vector<SceneObject*>& out);
    void enterScene(int buildIndex);
    void markContentFailed() { contentFailed_ = true; }

    Content content_;
    Log log_;
    std::shared_ptr<DataFolder> dataFolder_; // before the store, which writes through it
    std::unique_ptr<PreferencesStore> store_;
    Random random_;
    Time time_;
    Input input_;
    Device device_;
    Environment environment_;
    SceneManager scenes_{*this};
    DrawList drawList_{*this};
    std::unique_ptr<Physics3D> physics3d_;
    std::unique_ptr<Physics2D> physics2d_;
    AudioSink* audioSink_ = nullptr;
    struct Report {
        ReportKind kind;
        Ref<SceneObject> a, b;
    };
    std::vector<Report> reports_;
    std::vector<AnimationController*> animators_;

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<SceneObject*> roots_;
    std::vector<Script*> scripts_;        // creation order
    std::vector<Script*> frameScripts_;   // those with a per-frame step, creation order
    std::vector<Script*> physicsScripts_; // those with a physics step, creation order
    std::vector<Script*> startPending_;   // created, not started yet
    std::vector<Pending> pending_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<SceneObject*> doomed_; // marked destroyed, not freed yet
    std::size_t doomedSeen_ = 0;       // of those, the ones a sweep has seen
    static constexpr std::size_t kDoomedShare = 8;
    std::unordered_map<std::type_index, std::shared_ptr<void>> classInstances_;
    StepTracer stepTracer_;
    double physicsAccumulator_ = 0;
    bool contentFailed_ = false;
    bool firstFrame_ = true;
};

template <class T>
T& SceneObject::addComponent() {
    return game().addComponent<T>(*this);
}

} // namespace tapfall
