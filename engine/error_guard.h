#pragma once
// The error guard: every call into a script goes through it, so that a script error ends that
// one call with one error line naming the class, the step and what was missing, and the game
// goes on. It also tells the step tracer (the runner's --trace) of every step about to run.

#include "engine/errors.h"

#include <functional>
#include <string_view>

namespace tapfall {

class Component;
class Log;

class ErrorGuard {
public:
    // Told of every step of a script, operation and routine resumption as it is about to run:
    // the component and the step's name. Unset, it costs one test.
    using StepTracer = std::function<void(const Component&, std::string_view step)>;

    explicit ErrorGuard(Log& log) : log_(log) {}

    template <class F>
    void guard(const Component& who, std::string_view step, F&& call) {
        trace(who, step);
        try {
            call();
        } catch (const ScriptError& e) {
            report(who, step, e);
        }
    }
    void trace(const Component& who, std::string_view step) {
        if (tracer_) tracer_(who, step);
    }
    void report(const Component& who, std::string_view step, const ScriptError& e);
    void setTracer(StepTracer tracer) { tracer_ = std::move(tracer); }

private:
    Log& log_;
    StepTracer tracer_;
};

} // namespace tapfall
