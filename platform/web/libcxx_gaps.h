#pragma once
// What the browser build's C++ library (libc++ 13) lacks of the C++20 library that the game
// uses, filled in with the standard's own meaning: make_unique_for_overwrite for arrays, and
// from_chars for a double. tools/web puts this file in front of every
// source it compiles; a newer library has these, and then nothing here is compiled.

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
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

#if !defined(__cpp_lib_to_chars)
namespace std {
// A double in the C locale's plain decimal or exponent form, as from_chars reads it: no leading
// space or '+', and no hexadecimal ("0x10" is 0 followed by the rest).
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    const string text(first, last);
    const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() <= digits || isspace(static_cast<unsigned char>(text[digits])) ||
        text[digits] == '+' || text[digits] == '-')
        return {first, errc::invalid_argument};
    const bool hexadecimal = text.size() > digits + 1 && text[digits] == '0' &&
                             (text[digits + 1] == 'x' || text[digits + 1] == 'X');
    const string read = hexadecimal ? text.substr(0, digits + 1) : text;
    char* end = nullptr;
    errno = 0;
    const double parsed = strtod(read.c_str(), &end);
    if (end == read.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - read.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc{}};
}
} // namespace std
#endif
