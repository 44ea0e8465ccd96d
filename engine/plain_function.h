#pragma once
// A callable kept by value for the class registry: a function pointer and a few bytes of what
// the lambda captured (a member pointer, at most). The registry holds some five callables per
// field and operation of every class; as std::function each lambda made a class of its own with
// a table of virtual functions and its type's name, which in the browser's WebAssembly came to a
// fifth of the code and most of the data (docs/performance.md, "the browser build"). Only
// lambdas that are trivially copyable and small fit; anything else does not compile.

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace tapfall {

template <class Signature>
class PlainFunction;

template <class R, class... A>
class PlainFunction<R(A...)> {
public:
    PlainFunction() = default;

    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, PlainFunction> &&
             std::is_invocable_r_v<R, const F&, A...>) PlainFunction(F f)
        : call_(&invoke<F>) { // NOLINT: converts from a lambda, as std::function
        static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                      "keep only what copies as bytes, such as a member pointer");
        static_assert(sizeof(F) <= kSize && alignof(F) <= alignof(std::max_align_t),
                      "capture at most a member pointer");
        ::new (static_cast<void*>(state_)) F(f);
    }

    explicit operator bool() const { return call_ != nullptr; }
    R operator()(A... args) const { return call_(state_, std::forward<A>(args)...); }

private:
    static constexpr std::size_t kSize = sizeof(void(PlainFunction::*)());

    template <class F>
    static R invoke(const unsigned char* state, A... args) {
        return (*std::launder(reinterpret_cast<const F*>(state)))(std::forward<A>(args)...);
    }

    R (*call_)(const unsigned char*, A...) = nullptr;
    alignas(std::max_align_t) unsigned char state_[kSize] = {};
};

} // namespace tapfall
