/*
 * Builds a game from its options, runs its frames and frees its objects at the end. step() is the
 * hub: it sets the clock, then runs starts, physics, input, per-frame steps, animations and due
 * calls, and leaves structural changes to the end of the frame. Destruction passes through three
 * stages that share the list scripts_.marked(): destroy() queues an object, markDestroyed() takes
 * its tree out of the scene, and sweepDestroyed() frees it later. A requested scene change comes
 * last, so it meets a scene with no destruction pending in the queue.
 */
#include "engine/game.h"

#include "engine/animation.h"
#include "engine/content.h"
#include "engine/disk_data_folder.h"
#include "engine/input.h"
#include "engine/physics2d.h"
#include "engine/physics3d.h"
#include "engine/preferences_store.h"
#include "engine/scene_builder.h"

#include <span>

namespace tapfall {

// The physics worlds receive a reference to a game still under construction: members declared
// after them, such as the entity table and the scene graph, do not exist yet. Their constructors
// may keep the reference but must not call through it.
Game::Game(GameOptions options)
    : content_(std::make_unique<Content>(std::move(options.contentDirectory),
                                         std::move(options.builtAssetsDirectory))),
      input_(std::make_unique<Input>()), physics3d_(std::make_unique<Physics3D>(*this)),
      physics2d_(std::make_unique<Physics2D>(*this)) {
    // The sink is set before the store is created below, because the store logs what it finds
    // while opening.
    log_.setSink(std::move(options.logSink));
    device_.dataDirectory = options.dataDirectory;
    random_.seed(options.seed);
    dataFolder_ = std::move(options.dataFolder);
    // A folder handed in by the platform wins over dataDirectory; the disk folder is made only
    // when there is none.
    if (!dataFolder_ && !options.dataDirectory.empty()) {
        std::error_code ec; // a folder that cannot be made: each save says why it fails
        std::filesystem::create_directories(options.dataDirectory, ec);
        dataFolder_ = std::make_shared<DiskDataFolder>(options.dataDirectory);
    }
    store_ = dataFolder_ ? std::make_unique<PreferencesStore>(*dataFolder_, log_)
                         : std::make_unique<PreferencesStore>();
}

Game::~Game() {
    audioSink_ = nullptr; // the platform's sink may already be gone: nothing reaches it now
    // Routines and delayed calls go first, while the objects they refer to still exist.
    scheduler_.clear();
    // Objects marked earlier but not yet freed start the list. Destroyed roots can still be among
    // the held roots, so the loop skips them; otherwise they would be collected, and freed, twice.
    std::vector<SceneObject*> all = std::move(scripts_.marked());
    for (SceneObject* root : graph_.heldRoots())
        if (!SceneGraph::isDestroyed(*root)) SceneGraph::collectTree(*root, all);
    SceneGraph::freeAll(all);
}

bool Game::start(std::string_view sceneName) {
    const std::string_view name = sceneName.empty() ? content_->sceneNames().front() : sceneName;
    const int index = content_->sceneIndex(name);
    // A scene that cannot be prepared ends the call before enterScene() has changed anything.
    if (!scenes_.prepare(index, name)) return false;
    enterScene(index);
    return true;
}

void Game::shutdown() {
    // The order matters: the save goes through the folder, finish() follows it, and only then are
    // the problems collected, so those of this last save are logged too.
    if (store_->hasUnsavedChanges()) store_->save();
    if (dataFolder_) dataFolder_->finish();
    logDataFolderProblems();
}

void Game::logDataFolderProblems() {
    // Met by the folder's own thread, told here on the game's.
    if (dataFolder_)
        for (const std::string& problem : dataFolder_->takeProblems())
            log_.error(problem);
}

// ---- entities and objects --------------------------------------------------------------

Entity* resolveHandle(const Game* game, Handle handle) {
    return game ? game->entityAt(handle) : nullptr;
}

SceneObject& Game::createObject(std::string name, SceneObject* parent) {
    SceneObject& object = newObject(std::move(name));
    graph_.link(object, parent);
    return object;
}

SceneObject& Game::createBuilt(std::string name, SceneObject* parent, bool activeSelf) {
    SceneObject& object = newObject(std::move(name));
    graph_.linkBuilt(object, parent, activeSelf);
    return object;
}

SceneObject& Game::newObject(std::string&& name) {
    // The object is held by a raw pointer and is deleted through SceneGraph::freeAll, in the
    // destructor or after a sweep.
    auto* object = new SceneObject();
    entities_.add(*object);
    object->setName(std::move(name));
    return *object;
}

void Game::attach(SceneObject& object, std::unique_ptr<Component> component) {
    // The reference is taken before the pointer is moved away; the component itself stays at the
    // same address.
    Component& c = *component;
    linkComponent(object, std::move(component));
    finishAttach(c);
}

SceneObject& Game::instantiate(const ObjectTemplate& from, Vec3 position, Quat rotation,
                               SceneObject* parent) {
    return SceneBuilder(*this).buildCopy(from, position, rotation, parent);
}

void Game::destroy(SceneObject& object, double delay) {
    // Zero and negative delays both mean the end of this frame.
    if (delay > 0) {
        scheduler_.destroyLater(object, delay);
        return;
    }
    // Only an accepted request enters the queue. The object stays in the scene until
    // runEndOfFrame().
    if (SceneGraph::requestDestroy(object)) destroyQueue_.push_back(&object);
}

// ---- calls into scripts ----------------------------------------------------------------

void Game::callOperation(Component& target, const OpInfo& op, const OpArg& arg) {
    guard(target, op.name, [&] { op.call(target, arg); });
}

void Game::callOperationWith(Component& target, const OpInfo& op, const std::vector<OpArg>& args) {
    guard(target, op.name, [&] { op.callWith(target, args); });
}

// ---- the frame -------------------------------------------------------------------------

void Game::step(double frameSeconds) {
    // The first frame keeps the clock's initial values. After it, a frame of 0.02 s at time scale
    // 0.5 gives deltaTime 0.01 and unscaledDeltaTime 0.02.
    if (firstFrame_) {
        firstFrame_ = false;
    } else {
        ++time_.frameCount;
        time_.unscaledDeltaTime = static_cast<float>(frameSeconds);
        time_.deltaTime = static_cast<float>(frameSeconds * time_.timeScale);
        time_.time += frameSeconds * time_.timeScale;
        time_.unscaledTime += frameSeconds;
    }
    log_.setFrame(time_.frameCount);
    input_->beginFrame();

    scripts_.runStarts();
    runPhysicsSteps();
    input_->dispatch(*this);
    scripts_.runFrames();
    runAnimations();
    scheduler_.runDue();
    runEndOfFrame();
    logDataFolderProblems();
}

void Game::runPhysicsSteps() {
    // Frame time is saved up and spent in fixed steps. With a step of 0.02, a frame of 0.05 runs
    // two steps and leaves 0.01 for the next frame.
    physicsAccumulator_ += static_cast<double>(time_.deltaTime);
    // Read once per frame, so a script that changes fixedDeltaTime in the loop affects the next
    // frame. It must be above zero for the loop to end.
    const double step = time_.fixedDeltaTime;
    while (physicsAccumulator_ + Scheduler::kTimeSlack >= step) {
        physicsAccumulator_ -= step;
        scripts_.runPhysicsStep();
        physics3d_->step(static_cast<float>(step));
        physics2d_->step(static_cast<float>(step));
        reports_.deliverQueued();
    }
}

void Game::objectMoved(SceneObject& object) {
    if (physics3d_->hadBodies()) physics3d_->objectMoved(object);
    if (physics2d_->hadBodies()) physics2d_->objectMoved(object);
}

void Game::runAnimations() {
    // Indexed because advancing an animator may add another, which could move the vector's
    // storage.
    for (std::size_t i = 0; i < animators_.size(); ++i)
        if (animators_[i]->object().activeInHierarchy()) animators_[i]->advance(time_.deltaTime);
}

void Game::markDestroyed(SceneObject& object) {
    std::vector<SceneObject*>& marked = scripts_.marked();
    // The tree is appended to a shared list: with 4 objects already marked and a tree of 3, first
    // is 4 and the span covers entries 4 to 6.
    const std::size_t first = marked.size();
    SceneGraph::collectTree(object, marked);
    const auto tree = [&] { return std::span<SceneObject* const>(marked).subspan(first); };
    graph_.deactivate(object);
    // Destroy steps run before the handles are released below, so references into the tree still
    // resolve during them.
    scripts_.runDestroySteps(tree());
    SceneGraph::markDestroyed(tree());
    for (SceneObject* o : tree()) {
        for (const auto& c : o->components())
            entities_.release(*c);
        entities_.release(*o);
    }
}

void Game::sweepDestroyed() {
    if (!scripts_.takeNewlyMarked()) return;
    scheduler_.endThoseOfDestroyed();
    // The lists keep what is marked until it makes up a share of them: one pass then drops
    // it all, so each destruction pays a constant share.
    if (!scripts_.dueForCompaction(graph_.heldRoots().size())) return;
    // Roots are dropped before dropMarked() frees the objects they point to.
    graph_.dropDestroyedRoots();
    scripts_.dropMarked();
}

void Game::runEndOfFrame() {
    // Destroy steps may ask for more destruction; keep going until none is left.
    while (!destroyQueue_.empty()) {
        // The queue is emptied before the loop, so destroy() calls made by destroy steps fill a
        // new round instead of changing the vector being walked. A child queued along with its
        // parent is already gone when its turn comes, and its reference gives null.
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : queue)
            if (SceneObject* o = ref.get()) markDestroyed(*o);
    }
    sweepDestroyed();
    if (const auto next = scenes_.takeRequest()) enterScene(*next);
}

void Game::enterScene(int buildIndex) {
    for (SceneObject* root : std::vector<SceneObject*>(graph_.heldRoots()))
        if (!root->keptAlive() && SceneGraph::requestDestroy(*root)) markDestroyed(*root);
    sweepDestroyed();
    // Set before the scene is built, so code that runs during buildScene() finds the new index.
    scenes_.active_ = buildIndex;
    const SceneData& scene = content_->scene(buildIndex);
    content_->restoreSkyMaterials();
    environment_.setSky(scene.sky.empty() ? nullptr : &content_->skyMaterial(scene.sky));
    environment_.refreshLighting();
    SceneBuilder(*this).buildScene(scene);
    scenes_.sceneLoaded();
}

} // namespace tapfall
