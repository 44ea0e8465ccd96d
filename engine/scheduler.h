#pragma once
// The scheduler: the routines that wait, the delayed calls of operations and the delayed
// destructions, in the order they were asked for. Once a frame, after the per-frame steps, it
// resumes or runs every one that is due; none runs in the frame that asked for it.

#include "engine/entity.h"
#include "engine/routine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tapfall {

class ErrorGuard;
class SceneObject;
class Script;

class Scheduler {
public:
    // Waits compare game time with a little slack, so that a frame time such as 1/60 s summed
    // sixty times still ends a one-second wait in the sixtieth frame.
    static constexpr double kTimeSlack = 1e-7;

    Scheduler(Game& game, ErrorGuard& guard) : game_(game), guard_(guard) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine up to its first wait, then keeps it until it ends.
    void startRoutine(Script& owner, Routine routine);
    // Calls the owner's operation `op` (no argument) `delay` seconds of game time from now.
    void invoke(Script& owner, std::string_view op, double delay);
    void destroyLater(SceneObject& target, double delay);
    // Ends the routines of a script whose object went inactive.
    void endRoutinesOf(const Script& script);
    // Drops the routines and delayed calls of every script marked destroyed.
    void endThoseOfDestroyed();
    // The frame's pass: everything due, in order, then the finished ones are dropped.
    void runDue();
    // Drops everything, before the game frees its objects.
    void clear();

private:
    // A waiting routine, delayed call or delayed destruction.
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

    bool isDue(const Pending& p) const;
    void sweep();

    Game& game_;
    ErrorGuard& guard_;
    std::vector<Pending> pending_;
};

} // namespace tapfall
