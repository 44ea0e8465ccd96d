/*
 * Records in the promise what a suspending routine waits for, and reports script errors that
 * escape a routine.
 */
#include "engine/game.h"

namespace tapfall {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown to sort by type: anything but a ScriptError leaves here and reaches whoever
        // resumed the coroutine.
        throw;
    } catch (const ScriptError& e) {
        game->reportScriptError(*owner, "routine", e);
    }
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    Wait& w = h.promise().wait;
    w = {};
    w.kind = Wait::Kind::GameTime;
    // Suspended at game time 12.5, seconds(2) gives 14.5.
    w.until = h.promise().game->time().time + seconds;
    w.afterFrame = h.promise().game->time().frameCount;
}

void WaitNextFrame::await_suspend(Routine::Handle h) const {
    Wait& w = h.promise().wait;
    w = {};
    w.kind = Wait::Kind::Frame;
    w.afterFrame = h.promise().game->time().frameCount;
}

void WaitLoad::await_suspend(Routine::Handle h) const {
    Wait& w = h.promise().wait;
    w = {};
    w.kind = Wait::Kind::Load;
    w.load = load;
}

} // namespace tapfall
