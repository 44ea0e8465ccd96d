/*
 * These lists take a script from its creation step to its removal. becameActive runs onCreate once
 * and queues the script, runStarts later sets started_, and the frame and physics walks pass over
 * scripts without that flag. Walks that run steps use indexes, because a step can add scripts and
 * make a vector reallocate. The lists hold plain pointers; the objects own the scripts.
 */
#include "engine/script_lists.h"

#include "engine/error_guard.h"
#include "engine/registry.h"
#include "engine/scene_graph.h"
#include "engine/scheduler.h"

namespace tapfall {

void ScriptLists::add(Script& script) {
    scripts_.push_back(&script);
    const ClassInfo& info = script.classInfo();
    if (info.hasFrameStep) frameScripts_.push_back(&script);
    if (info.hasPhysicsStep) physicsScripts_.push_back(&script);
}

void ScriptLists::becameActive(Script& script) {
    script.objectActive_ = true;
    if (!script.created_) {
        script.created_ = true;
        startPending_.push_back(&script);
        guard_.guard(script, "onCreate", [&] { script.onCreate(); });
    }
    // Both flags are read again because onCreate may have disabled the script or deactivated its
    // object, in which case onEnable is skipped.
    if (script.enabled_ && script.objectActive_)
        guard_.guard(script, "onEnable", [&] { script.onEnable(); });
}

void ScriptLists::becameInactive(Script& script) {
    // Cleared first, so a routine started from onDisable is refused by the scheduler.
    script.objectActive_ = false;
    scheduler_.endRoutinesOf(script);
    if (script.created_ && script.enabled_)
        guard_.guard(script, "onDisable", [&] { script.onDisable(); });
}

void ScriptLists::runStarts() {
    std::vector<Script*> waiting;
    // Starts may create scripts; those start in this same step.
    for (std::size_t i = 0; i < startPending_.size(); ++i) {
        Script* s = startPending_[i];
        if (s->destroyed_) continue;
        if (!s->isActiveAndEnabled()) {
            // Inactive or disabled scripts stay queued, so onStart runs in a later pass once they
            // are active and enabled.
            waiting.push_back(s);
            continue;
        }
        s->started_ = true;
        guard_.guard(*s, "onStart", [s] { s->onStart(); });
    }
    startPending_ = std::move(waiting);
}

void ScriptLists::runPhysicsStep() {
    ErrorGuard& guard = guard_; // kept in a register across the calls
    for (std::size_t i = 0; i < physicsScripts_.size(); ++i) {
        Script* s = physicsScripts_[i];
        if (s->started_ && !s->destroyed_ && s->isActiveAndEnabled())
            guard.guard(*s, "onPhysicsStep", [s] { s->onPhysicsStep(); });
    }
}

void ScriptLists::runFrames() {
    // Scripts created during this loop have not started, so they are skipped.
    ErrorGuard& guard = guard_; // kept in a register across the calls
    for (std::size_t i = 0; i < frameScripts_.size(); ++i) {
        Script* s = frameScripts_[i];
        if (s->started_ && s->enabled_ && s->objectActive_ && !s->destroyed_)
            guard.guard(*s, "onFrame", [s] { s->onFrame(); });
    }
}

// Scripts that never had their creation step get no onDestroy either.
void ScriptLists::runDestroySteps(std::span<SceneObject* const> tree) {
    for (SceneObject* o : tree) {
        const auto& components = o->components();
        for (std::size_t i = 0; i < components.size(); ++i)
            if (auto* s = dynamic_cast<Script*>(components[i].get()))
                if (s->created_ && !s->destroyed_)
                    guard_.guard(*s, "onDestroy", [s] { s->onDestroy(); });
    }
}

bool ScriptLists::takeNewlyMarked() {
    if (doomed_.size() == doomedSeen_) return false;
    doomedSeen_ = doomed_.size();
    return true;
}

bool ScriptLists::dueForCompaction(std::size_t roots) const {
    // With 70 scripts and 10 roots, the pass is due at 10 marked objects (10 * 8 >= 80) but not at
    // 9 (72).
    return doomed_.size() * kDoomedShare >= scripts_.size() + roots;
}

void ScriptLists::dropMarked() {
    const auto gone = [](const Script* s) { return s->destroyed_; };
    // The lists are filtered before freeAll, since the test reads destroyed_ from scripts that are
    // freed with their objects.
    std::erase_if(scripts_, gone);
    std::erase_if(frameScripts_, gone);
    std::erase_if(physicsScripts_, gone);
    std::erase_if(startPending_, gone);
    SceneGraph::freeAll(doomed_);
    doomed_.clear();
    doomedSeen_ = 0;
}

} // namespace tapfall
