#include "engine/game.h"

#include "engine/animation.h"
#include "engine/disk_data_folder.h"
#include "engine/physics2d.h"
#include "engine/physics3d.h"
#include "engine/scene_builder.h"

#include <algorithm>
#include <span>

namespace tapfall {

namespace {
// Waits compare game time with a little slack, so that a frame time such as 1/60 s summed
// sixty times still ends a one-second wait in the sixtieth frame.
constexpr double kTimeSlack = 1e-7;
} // namespace

Game::Game(GameOptions options)
    : content_(std::move(options.contentDirectory), std::move(options.builtAssetsDirectory)),
      physics3d_(std::make_unique<Physics3D>(*this)),
      physics2d_(std::make_unique<Physics2D>(*this)) {
    log_.setSink(std::move(options.logSink));
    device_.dataDirectory = options.dataDirectory;
    random_.seed(options.seed);
    dataFolder_ = std::move(options.dataFolder);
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
    for (auto& p : pending_)
        if (p.routine) p.routine.destroy();
    pending_.clear();
    std::vector<SceneObject*> all = std::move(doomed_);
    for (SceneObject* root : roots_)
        if (!root->destroyed_) collectTree(*root, all);
    roots_.clear();
    for (SceneObject* o : all)
        delete o;
}

bool Game::start(std::string_view sceneName) {
    const std::string_view name = sceneName.empty() ? content_.sceneNames().front() : sceneName;
    const int index = content_.sceneIndex(name);
    if (!scenes_.prepare(index, name)) return false;
    enterScene(index);
    return true;
}

void Game::shutdown() {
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

// ---- entities --------------------------------------------------------------------------

void Game::registerEntity(Entity& entity) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[slot].entity = &entity;
    entity.game_ = this;
    entity.handle_ = {slot, slots_[slot].generation};
}

void Game::releaseEntity(Entity& entity) {
    Slot& slot = slots_[entity.handle_.slot];
    slot.entity = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots_.push_back(entity.handle_.slot);
}

Entity* Game::entityAt(Handle handle) const {
    if (handle.generation == 0 || handle.slot >= slots_.size()) return nullptr;
    const Slot& slot = slots_[handle.slot];
    return slot.generation == handle.generation ? slot.entity : nullptr;
}

Entity* resolveHandle(const Game* game, Handle handle) {
    return game ? game->entityAt(handle) : nullptr;
}

// ---- objects ---------------------------------------------------------------------------

SceneObject& Game::createObject(std::string name, SceneObject* parent) {
    auto* object = new SceneObject();
    registerEntity(*object);
    object->name_ = std::move(name);
    if (parent) {
        object->parent_ = parent;
        parent->children_.push_back(object);
    } else {
        addRoot(*object);
    }
    object->activeInHierarchy_ = !parent || parent->activeInHierarchy_;
    return *object;
}

void Game::addRoot(SceneObject& object) {
    roots_.push_back(&object);
}

void Game::removeRoot(SceneObject& object) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
}

void Game::attach(SceneObject& object, std::unique_ptr<Component> component) {
    Component& c = *component;
    registerEntity(c);
    c.object_ = &object;
    object.components_.push_back(std::move(component));
    if (auto* script = dynamic_cast<Script*>(&c)) {
        addScript(*script);
        if (object.activeInHierarchy_) scriptBecameActive(*script);
    } else {
        c.onAttach();
        if (object.activeInHierarchy_) c.onObjectActivity(true);
    }
}

void Game::addScript(Script& script) {
    scripts_.push_back(&script);
    const ClassInfo& info = script.classInfo();
    if (info.hasFrameStep) frameScripts_.push_back(&script);
    if (info.hasPhysicsStep) physicsScripts_.push_back(&script);
}

void Game::keepAlive(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent_)
        root = root->parent_;
    root->keptAlive_ = true;
    drawList_.treeChanged(); // the kept roots come after the scene's
}

std::vector<SceneObject*> Game::roots() const {
    std::vector<SceneObject*> out;
    out.reserve(roots_.size());
    for (SceneObject* r : roots_)
        if (!r->keptAlive_ && !r->destroyed_) out.push_back(r);
    for (SceneObject* r : roots_)
        if (r->keptAlive_ && !r->destroyed_) out.push_back(r);
    return out;
}

SceneObject* Game::findByPath(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    // Names may repeat: try every object with the name until the rest of the path matches.
    auto search = [&](auto& self, const std::vector<SceneObject*>& level, std::string_view name,
                      std::string_view tail) -> SceneObject* {
        for (SceneObject* o : level) {
            if (o->name_ != name) continue;
            if (tail.empty()) return o;
            const auto cut = tail.find('/');
            const std::string_view next = tail.substr(0, cut);
            const std::string_view after =
                cut == std::string_view::npos ? "" : tail.substr(cut + 1);
            if (SceneObject* hit = self(self, o->children_, next, after)) return hit;
        }
        return nullptr;
    };
    if (path.empty()) return nullptr;
    return search(search, roots(), first, rest);
}

std::vector<SceneObject*> Game::findObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    auto visit = [&](auto& self, SceneObject* o) -> void {
        if (!o->activeInHierarchy_) return;
        if (o->tag_ == tag) out.push_back(o);
        for (SceneObject* c : o->children_)
            self(self, c);
    };
    for (SceneObject* r : roots())
        visit(visit, r);
    return out;
}

SceneObject& Game::instantiate(const ObjectTemplate& from, Vec3 position, Quat rotation,
                               SceneObject* parent) {
    return SceneBuilder(*this).buildCopy(from, position, rotation, parent);
}

void Game::destroy(SceneObject& object, double delay) {
    if (delay > 0) {
        Pending p;
        p.kind = Pending::Kind::Destroy;
        p.due = time_.time + delay;
        p.startFrame = time_.frameCount;
        p.target = &object;
        pending_.push_back(std::move(p));
        return;
    }
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyQueue_.push_back(&object);
}

// ---- activation ------------------------------------------------------------------------

void Game::updateActivity(SceneObject& object) {
    const bool active =
        object.activeSelf_ && (!object.parent_ || object.parent_->activeInHierarchy_);
    if (active == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = active;
    // Scripts may add components while their steps run: walk by index.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (auto* script = dynamic_cast<Script*>(&c)) {
            if (active)
                scriptBecameActive(*script);
            else
                scriptBecameInactive(*script);
        } else {
            c.onObjectActivity(active);
        }
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        updateActivity(*object.children_[i]);
}

void Game::scriptBecameActive(Script& script) {
    script.objectActive_ = true;
    if (!script.created_) {
        script.created_ = true;
        startPending_.push_back(&script);
        guard(script, "onCreate", [&] { script.onCreate(); });
    }
    if (script.enabled_ && script.objectActive_)
        guard(script, "onEnable", [&] { script.onEnable(); });
}

void Game::scriptBecameInactive(Script& script) {
    script.objectActive_ = false;
    endRoutinesOf(script);
    if (script.created_ && script.enabled_) guard(script, "onDisable", [&] { script.onDisable(); });
}

// ---- calls into scripts ----------------------------------------------------------------

void Game::reportScriptError(const Component& who, std::string_view step, const ScriptError& e) {
    log_.error(who.className() + "." + std::string(step) + ": " + e.kind() + ": " + e.what());
}

void Game::callOperation(Component& target, const OpInfo& op, const OpArg& arg) {
    guard(target, op.name, [&] { op.call(target, arg); });
}

void Game::callOperationWith(Component& target, const OpInfo& op, const std::vector<OpArg>& args) {
    guard(target, op.name, [&] { op.callWith(target, args); });
}

// ---- routines and delayed calls --------------------------------------------------------

void Game::startRoutine(Script& owner, Routine routine) {
    if (!owner.objectActive_ || owner.destroyed_) {
        log_.error(owner.className() + ": a routine cannot start while its object \"" +
                   owner.object().name() + "\" is inactive");
        return;
    }
    Routine::Handle h = routine.release();
    h.promise().game = this;
    h.promise().owner = &owner;
    Pending p;
    p.kind = Pending::Kind::Routine;
    p.routine = h;
    p.owner = &owner;
    p.running = true;
    pending_.push_back(std::move(p));
    const std::size_t index = pending_.size() - 1;
    h.resume();
    pending_[index].running = false;
    if (h.done()) pending_[index].finished = true;
}

void Game::invoke(Script& owner, std::string_view op, double delay) {
    const OpInfo* info = owner.classInfo().op(op);
    if (!info || !info->args.empty()) {
        log_.error(owner.className() + ": the delayed call \"" + std::string(op) +
                   "\" names no operation without arguments");
        return;
    }
    Pending p;
    p.kind = Pending::Kind::Call;
    p.owner = &owner;
    p.op = std::string(op);
    p.due = time_.time + delay;
    p.startFrame = time_.frameCount;
    pending_.push_back(std::move(p));
}

void Game::endRoutinesOf(const Script& script) {
    for (Pending& p : pending_)
        if (p.kind == Pending::Kind::Routine && p.owner == &script) p.finished = true;
}

bool Game::isDue(const Pending& p) const {
    if (p.kind != Pending::Kind::Routine)
        return time_.frameCount > p.startFrame && time_.time + kTimeSlack >= p.due;
    const Wait& wait = p.routine.promise().wait;
    switch (wait.kind) {
    case Wait::Kind::GameTime:
        // A wait of no time begun before this step still ends in a later frame.
        return time_.frameCount > wait.afterFrame && time_.time + kTimeSlack >= wait.until;
    case Wait::Kind::Frame:
        return time_.frameCount > wait.afterFrame;
    case Wait::Kind::Load:
        return !wait.load || wait.load->isDone;
    case Wait::Kind::None:
        return true;
    }
    return true;
}

void Game::runPending() {
    // Entries added while this runs have just begun their waits, which cannot end in this
    // frame; indexes stay valid as the vector grows.
    const std::size_t count = pending_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (pending_[i].finished || !isDue(pending_[i])) continue;
        switch (pending_[i].kind) {
        case Pending::Kind::Routine: {
            if (stepTracer_) stepTracer_(*pending_[i].owner, "routine");
            pending_[i].running = true;
            Routine::Handle h = pending_[i].routine;
            h.resume();
            pending_[i].running = false;
            if (h.done()) pending_[i].finished = true;
            break;
        }
        case Pending::Kind::Call: {
            pending_[i].finished = true;
            Script& owner = *pending_[i].owner;
            if (const OpInfo* op = owner.classInfo().op(pending_[i].op))
                callOperation(owner, *op, OpArg{});
            break;
        }
        case Pending::Kind::Destroy:
            pending_[i].finished = true;
            if (SceneObject* target = pending_[i].target.get()) destroy(*target);
            break;
        }
    }
    sweepPending();
}

void Game::sweepPending() {
    auto done = [](const Pending& p) { return p.finished && !p.running; };
    for (Pending& p : pending_)
        if (done(p) && p.routine) {
            p.routine.destroy();
            p.routine = {};
        }
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), done), pending_.end());
}

// ---- the frame -------------------------------------------------------------------------

void Game::step(double frameSeconds) {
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
    input_.beginFrame();

    runStarts();
    runPhysicsSteps();
    input_.dispatch(*this);
    runFrames();
    runAnimations();
    runPending();
    runEndOfFrame();
    logDataFolderProblems();
}

void Game::runStarts() {
    std::vector<Script*> waiting;
    // Starts may create scripts; those start in this same step.
    for (std::size_t i = 0; i < startPending_.size(); ++i) {
        Script* s = startPending_[i];
        if (s->destroyed_) continue;
        if (!s->isActiveAndEnabled()) {
            waiting.push_back(s);
            continue;
        }
        s->started_ = true;
        guard(*s, "onStart", [s] { s->onStart(); });
    }
    startPending_ = std::move(waiting);
}

void Game::runPhysicsSteps() {
    physicsAccumulator_ += static_cast<double>(time_.deltaTime);
    const double step = time_.fixedDeltaTime;
    while (physicsAccumulator_ + kTimeSlack >= step) {
        physicsAccumulator_ -= step;
        for (std::size_t i = 0; i < physicsScripts_.size(); ++i) {
            Script* s = physicsScripts_[i];
            if (s->started_ && !s->destroyed_ && s->isActiveAndEnabled())
                guard(*s, "onPhysicsStep", [s] { s->onPhysicsStep(); });
        }
        physics3d_->step(static_cast<float>(step));
        physics2d_->step(static_cast<float>(step));
        deliverReports();
    }
}

void Game::queueReport(ReportKind kind, SceneObject& a, SceneObject& b) {
    reports_.push_back({kind, &a, &b});
}

void Game::objectMoved(SceneObject& object) {
    physics3d_->objectMoved(object);
    physics2d_->objectMoved(object);
}

void Game::deliverReport(ReportKind kind, SceneObject& to, SceneObject& other) {
    for (std::size_t i = 0; i < to.components_.size(); ++i) {
        auto* s = dynamic_cast<Script*>(to.components_[i].get());
        if (!s || s->destroyed_ || !s->isActiveAndEnabled()) continue;
        switch (kind) {
        case ReportKind::TriggerEnter:
            guard(*s, "onTriggerEnter", [&] { s->onTriggerEnter(other); });
            break;
        case ReportKind::TriggerExit:
            guard(*s, "onTriggerExit", [&] { s->onTriggerExit(other); });
            break;
        case ReportKind::Contact:
            guard(*s, "onContact", [&] { s->onContact(other); });
            break;
        }
    }
}

void Game::deliverReports() {
    // Handlers may cause more reports; those wait for the next step.
    auto reports = std::move(reports_);
    reports_.clear();
    for (const Report& r : reports) {
        SceneObject* a = r.a.get();
        SceneObject* b = r.b.get();
        if (!a || !b) continue;
        deliverReport(r.kind, *a, *b);
        deliverReport(r.kind, *b, *a);
    }
}

void Game::runFrames() {
    // Scripts created during this loop have not started, so they are skipped.
    for (std::size_t i = 0; i < frameScripts_.size(); ++i) {
        Script* s = frameScripts_[i];
        if (s->started_ && s->enabled_ && s->objectActive_ && !s->destroyed_)
            guard(*s, "onFrame", [s] { s->onFrame(); });
    }
}

void Game::runAnimations() {
    for (std::size_t i = 0; i < animators_.size(); ++i)
        if (animators_[i]->object().activeInHierarchy()) animators_[i]->advance(time_.deltaTime);
}

void Game::collectTree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (SceneObject* c : object.children_)
        collectTree(*c, out);
}

void Game::markDestroyed(SceneObject& object) {
    const std::size_t first = doomed_.size();
    collectTree(object, doomed_);
    const auto tree = [&] { return std::span(doomed_).subspan(first); };
    // Disable first, as a hidden object would be, then the destroy steps.
    if (object.activeInHierarchy_) {
        object.activeSelf_ = false;
        updateActivity(object);
    }
    for (SceneObject* o : tree())
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            if (auto* s = dynamic_cast<Script*>(o->components_[i].get()))
                if (s->created_ && !s->destroyed_) guard(*s, "onDestroy", [s] { s->onDestroy(); });
    for (SceneObject* o : tree()) {
        o->destroyed_ = true;
        for (auto& c : o->components_)
            if (auto* s = dynamic_cast<Script*>(c.get())) s->destroyed_ = true;
    }
    // A root leaves the list of roots at the sweep; until then roots() passes over it.
    if (object.parent_) {
        auto& siblings = object.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
        object.parent_ = nullptr;
    }
    for (SceneObject* o : tree())
        for (auto& c : o->components_)
            if (!dynamic_cast<Script*>(c.get())) c->onRemove();
    for (SceneObject* o : tree()) {
        for (auto& c : o->components_)
            releaseEntity(*c);
        releaseEntity(*o);
    }
}

void Game::sweepDestroyed() {
    if (doomed_.size() == doomedSeen_) return;
    doomedSeen_ = doomed_.size();
    for (Pending& p : pending_)
        if (!p.finished && p.owner && p.owner->destroyed_) p.finished = true;
    sweepPending();
    // The lists keep what is marked, passed over by every walk, until it makes up an eighth
    // of them: one pass then drops it all, so each destruction pays a constant share.
    if (doomed_.size() * kDoomedShare < scripts_.size() + roots_.size()) return;
    const auto gone = [](const Script* s) { return s->destroyed_; };
    std::erase_if(scripts_, gone);
    std::erase_if(frameScripts_, gone);
    std::erase_if(physicsScripts_, gone);
    std::erase_if(startPending_, gone);
    std::erase_if(roots_, [](const SceneObject* o) { return o->destroyed_; });
    // Children are deleted through their root.
    for (SceneObject* o : doomed_)
        o->children_.clear();
    for (SceneObject* o : doomed_)
        delete o;
    doomed_.clear();
    doomedSeen_ = 0;
}

void Game::runEndOfFrame() {
    // Destroy steps may ask for more destruction; keep going until none is left.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : queue)
            if (SceneObject* o = ref.get()) markDestroyed(*o);
    }
    sweepDestroyed();
    if (const auto next = scenes_.takeRequest()) enterScene(*next);
}

void Game::enterScene(int buildIndex) {
    for (SceneObject* root : std::vector<SceneObject*>(roots_))
        if (!root->keptAlive_ && !root->destroyRequested_) {
            root->destroyRequested_ = true;
            markDestroyed(*root);
        }
    sweepDestroyed();
    scenes_.active_ = buildIndex;
    const SceneData& scene = content_.scene(buildIndex);
    content_.restoreSkyMaterials();
    environment_.setSky(scene.sky.empty() ? nullptr : &content_.skyMaterial(scene.sky));
    environment_.refreshLighting();
    SceneBuilder(*this).buildScene(scene);
    drawList_.sceneLoaded();
}

} // namespace tapfall
