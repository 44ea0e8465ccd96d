#pragma once
// The two errors a script step can end with. The engine catches them around every call into
// a script, writes one error line and goes on; scripts never catch them themselves.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace tapfall {

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    virtual const char* kind() const = 0;
};

// A required reference that is not set, or whose target has been destroyed.
class MissingReferenceError : public ScriptError {
public:
    using ScriptError::ScriptError;
    // `at`: the reference itself, so that the error line can name the field that holds it.
    MissingReferenceError(const std::string& what, const void* at)
        : ScriptError(what), reference(at) {}
    const char* kind() const override { return "MissingReferenceError"; }
    const void* reference = nullptr;
};

// A checked array access out of range.
class IndexError : public ScriptError {
public:
    using ScriptError::ScriptError;
    const char* kind() const override { return "IndexError"; }
};

[[noreturn]] void throwIndexError(std::size_t index, std::size_t size);

// Checked element access, as scripts index their scene-authored arrays.
template <class T>
T& at(std::vector<T>& items, std::size_t index) {
    if (index >= items.size()) throwIndexError(index, items.size());
    return items[index];
}
template <class T>
const T& at(const std::vector<T>& items, std::size_t index) {
    if (index >= items.size()) throwIndexError(index, items.size());
    return items[index];
}
template <class T, class I>
requires std::is_signed_v<I> T& at(std::vector<T>& items, I index) {
    if (index < 0) throw IndexError("index " + std::to_string(index) + " is negative");
    return at(items, static_cast<std::size_t>(index));
}

} // namespace tapfall
