#pragma once
// What the browser build's C++ library (libc++ 13) lacks of the C++20 library that the game
// uses, filled in with the standard's own meaning. tools/web puts this file in front of every
// source it compiles; a newer library has these, and then nothing here is compiled.

#include <cstddef>
#include <memory>
#include <type_traits>

#if !defined(__cpp_lib_smart_ptr_for_overwrite)
namespace std {
// An array left uninitialised, as new T[n] leaves it.
template <class T>
requires is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(size_t n) {
    return unique_ptr<T>(new remove_extent_t<T>[n]);
}
} // namespace std
#endif
