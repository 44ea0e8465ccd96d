#pragma once
// Timed routines: C++20 coroutines owned by a script. A routine's first step runs inside the
// call that starts it; `co_await seconds(t)`, `co_await nextFrame()` and
// `co_await until(load)` suspend it, and the engine resumes it after the per-frame steps of
// a later frame. It ends when it returns, or when its owner's scene object is set inactive
// or destroyed.

#include <cstdint>
#include <memory>
#include <utility>

// A C++ library that predates C++20's coroutine header (libc++ 13, the browser build's) has
// the same pieces under <experimental/coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace tapfall::coro {
using std::coroutine_handle;
using std::suspend_always;
} // namespace tapfall::coro
#else
#include <experimental/coroutine>
namespace tapfall::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
} // namespace tapfall::coro
#endif

namespace tapfall {

class Game;
class Script;
struct AsyncLoad;

// What a suspended routine waits for.
struct Wait {
    enum class Kind { None, GameTime, Frame, Load };
    Kind kind = Kind::None;
    double until = 0;            // GameTime: the game time at which the wait ends
    std::int64_t afterFrame = 0; // GameTime, Frame: the frame in which the wait began
    std::shared_ptr<const AsyncLoad> load;
};

class Routine {
public:
    struct promise_type {
        Game* game = nullptr;
        Script* owner = nullptr;
        Wait wait;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // A script error ends the routine with an error line; anything else is a bug.
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    // Gives up ownership of the coroutine frame to the engine's scheduler.
    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Awaitables. Each records its wait in the routine's promise; the scheduler checks it.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitLoad {
    std::shared_ptr<const AsyncLoad> load;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds seconds(double t) {
    return {t};
}
inline WaitNextFrame nextFrame() {
    return {};
}
inline WaitLoad until(std::shared_ptr<const AsyncLoad> load) {
    return {std::move(load)};
}

} // namespace tapfall
