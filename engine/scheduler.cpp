/*
 * One vector holds routines, delayed calls and delayed destructions in the order of asking, and
 * runDue walks it by index. Entries are not erased where they end: they are flagged finished, and
 * sweep later destroys their coroutine frames and closes the gaps. The scheduler owns those frames
 * from startRoutine on, while owners are plain pointers, so endThoseOfDestroyed has to run before
 * marked scripts are freed.
 */
#include "engine/scheduler.h"

#include "engine/game.h"

#include <algorithm>

namespace tapfall {

Scheduler::~Scheduler() {
    clear();
}

void Scheduler::clear() {
    for (auto& p : pending_)
        if (p.routine) p.routine.destroy();
    pending_.clear();
}

void Scheduler::startRoutine(Script& owner, Routine routine) {
    if (!ScriptLists::objectActive(owner) || ScriptLists::isDestroyed(owner)) {
        game_.log().error(owner.className() + ": a routine cannot start while its object \"" +
                          owner.object().name() + "\" is inactive");
        return;
    }
    Routine::Handle h = routine.release();
    // Set before the first resume, since the routine's body runs inside that call.
    h.promise().game = &game_;
    h.promise().owner = &owner;
    Pending p;
    p.kind = Pending::Kind::Routine;
    p.routine = h;
    p.owner = &owner;
    p.running = true;
    pending_.push_back(std::move(p));
    // An index still holds after pending_ grows; a reference would dangle if the routine starts
    // another one and the vector reallocates.
    const std::size_t index = pending_.size() - 1;
    h.resume();
    pending_[index].running = false;
    if (h.done()) pending_[index].finished = true;
}

void Scheduler::invoke(Script& owner, std::string_view op, double delay) {
    // Checked here so that a bad name is reported at the request; runDue looks the operation up
    // again by name.
    const OpInfo* info = owner.classInfo().op(op);
    if (!info || !info->args.empty()) {
        game_.log().error(owner.className() + ": the delayed call \"" + std::string(op) +
                          "\" names no operation without arguments");
        return;
    }
    const Time& time = game_.time();
    Pending p;
    p.kind = Pending::Kind::Call;
    p.owner = &owner;
    p.op = std::string(op);
    p.due = time.time + delay;
    p.startFrame = time.frameCount;
    pending_.push_back(std::move(p));
}

void Scheduler::destroyLater(SceneObject& target, double delay) {
    const Time& time = game_.time();
    Pending p;
    p.kind = Pending::Kind::Destroy;
    p.due = time.time + delay;
    p.startFrame = time.frameCount;
    p.target = &target;
    pending_.push_back(std::move(p));
}

void Scheduler::endRoutinesOf(const Script& script) {
    // Delayed calls are left alone, so they still fall due while the object is inactive.
    for (Pending& p : pending_)
        if (p.kind == Pending::Kind::Routine && p.owner == &script) p.finished = true;
}

void Scheduler::endThoseOfDestroyed() {
    // Delayed destructions have no owner and stay pending.
    for (Pending& p : pending_)
        if (!p.finished && p.owner && ScriptLists::isDestroyed(*p.owner)) p.finished = true;
    sweep();
}

bool Scheduler::isDue(const Pending& p) const {
    const Time& time = game_.time();
    // A call asked for in frame 10 at time 2 with delay 0 is due at 2, but fails the frame test
    // until frame 11.
    if (p.kind != Pending::Kind::Routine)
        return time.frameCount > p.startFrame && time.time + kTimeSlack >= p.due;
    const Wait& wait = p.routine.promise().wait;
    switch (wait.kind) {
    case Wait::Kind::GameTime:
        // A wait of no time begun before this step still ends in a later frame.
        return time.frameCount > wait.afterFrame && time.time + kTimeSlack >= wait.until;
    case Wait::Kind::Frame:
        return time.frameCount > wait.afterFrame;
    case Wait::Kind::Load:
        // A wait without a load ends at the next pass instead of holding the routine for good.
        return !wait.load || wait.load->isDone;
    case Wait::Kind::None:
        return true;
    }
    return true;
}

void Scheduler::runDue() {
    // Entries added while this runs have just begun their waits, which cannot end in this
    // frame; indexes stay valid as the vector grows.
    const std::size_t count = pending_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (pending_[i].finished || !isDue(pending_[i])) continue;
        switch (pending_[i].kind) {
        case Pending::Kind::Routine: {
            guard_.trace(*pending_[i].owner, "routine");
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
                game_.callOperation(owner, *op, OpArg{});
            break;
        }
        case Pending::Kind::Destroy:
            pending_[i].finished = true;
            // The reference is resolved only now; null means there is nothing left to destroy.
            if (SceneObject* target = pending_[i].target.get()) game_.destroy(*target);
            break;
        }
    }
    sweep();
}

void Scheduler::sweep() {
    // A routine can be marked finished from inside its own body, for example by deactivating its
    // object. Its frame must not be destroyed during that resume, so running entries wait for a
    // later sweep.
    auto done = [](const Pending& p) { return p.finished && !p.running; };
    for (Pending& p : pending_)
        if (done(p) && p.routine) {
            p.routine.destroy();
            p.routine = {};
        }
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), done), pending_.end());
}

} // namespace tapfall
