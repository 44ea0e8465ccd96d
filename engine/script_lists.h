#pragma once
// The script lists: every script in creation order, those with a per-frame step, those with a
// physics step and those not started yet, and the steps the frame runs over them. Scripts
// and objects marked destroyed stay in the lists, passed over by every walk, until the
// marked ones make up a share of them; one pass then drops them all, so that destroying k
// objects costs k, not k times the scene.

#include "engine/script.h"

#include <cstddef>
#include <span>
#include <vector>

namespace tapfall {

class ErrorGuard;
class Scheduler;

class ScriptLists {
public:
    ScriptLists(ErrorGuard& guard, Scheduler& scheduler) : guard_(guard), scheduler_(scheduler) {}

    void add(Script& script);
    // The script's object became active or inactive in the hierarchy: its creation, enable
    // and disable steps, and the end of its routines.
    void becameActive(Script& script);
    void becameInactive(Script& script);

    void runStarts();
    // The physics step of every started script, for one step of the worlds.
    void runPhysicsStep();
    void runFrames();

    // The first script of class T that is enabled on an active object, in creation order.
    template <class T>
    T* findFirstActive() const {
        for (Script* s : scripts_)
            if (!s->destroyed_ && s->isActiveAndEnabled())
                if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    // Destruction. The objects of a tree being destroyed are appended to `marked()`, where
    // they wait to be freed; their scripts' destroy steps run, then the scripts are marked
    // with their objects and take part in no step from then on.
    std::vector<SceneObject*>& marked() { return doomed_; }
    void runDestroySteps(std::span<SceneObject* const> tree);
    // True once for every batch of objects marked since the last call.
    bool takeNewlyMarked();
    // Whether the marked ones make up enough of the lists (with `roots` root objects) to be
    // dropped in one pass.
    bool dueForCompaction(std::size_t roots) const;
    // Drops every marked script from the lists and frees the marked objects (children
    // through their root).
    void dropMarked();

    // What the other parts may ask of a script's life.
    static bool isDestroyed(const Script& script) { return script.destroyed_; }
    // Marked with its object, by the scene graph's pass over a destroyed tree.
    static void markDestroyed(Script& script) { script.destroyed_ = true; }
    static bool objectActive(const Script& script) { return script.objectActive_; }

private:
    static constexpr std::size_t kDoomedShare = 8;

    ErrorGuard& guard_;
    Scheduler& scheduler_;
    std::vector<Script*> scripts_;        // creation order
    std::vector<Script*> frameScripts_;   // those with a per-frame step, creation order
    std::vector<Script*> physicsScripts_; // those with a physics step, creation order
    std::vector<Script*> startPending_;   // created, not started yet
    std::vector<SceneObject*> doomed_;    // marked destroyed, not freed yet
    std::size_t doomedSeen_ = 0;          // of those, the ones a sweep has seen
};

} // namespace tapfall
