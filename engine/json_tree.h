#pragma once
// A JSON file read whole for the content loader. Every value lives in one arena owned by the
// tree and freed with it at once, instead of the JSON library's node per member and value: the
// tree takes memory in proportion to the file. Values read as the JSON library reads them: objects
// keep their members in the file's order, repeats included, and the last of repeated keys is the
// one that counts. A file nested deeper than kMaxJsonDepth arrays and objects is refused, so that
// nothing built from the tree later needs a deeper stack; a file read into the JSON library's
// own document (the runner's input file) is held to the same limit by checkJsonDepth.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tapfall {

struct JsonMember;

class JsonValue {
public:
    bool isNull() const { return kind_ == Kind::Null; }
    bool isObject() const { return kind_ == Kind::Object; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isString() const { return kind_ == Kind::String; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isNumber() const {
        return kind_ == Kind::Integer || kind_ == Kind::Unsigned || kind_ == Kind::Float;
    }
    // The kinds of numbers: a whole number with a minus sign, one without, or one with a
    // fraction or exponent.
    bool isSignedInteger() const { return kind_ == Kind::Integer; }
    bool isUnsignedInteger() const { return kind_ == Kind::Unsigned; }
    bool isFloat() const { return kind_ == Kind::Float; }
    bool boolean() const { return data_.boolean; }
    std::int64_t signedInteger() const { return data_.integer; }
    std::uint64_t unsignedInteger() const { return data_.unsignedInteger; }
    double floating() const { return data_.floating; }
    // A number as a double, as the JSON library's get<double>() gives it.
    double number() const {
        return kind_ == Kind::Integer    ? static_cast<double>(data_.integer)
               : kind_ == Kind::Unsigned ? static_cast<double>(data_.unsignedInteger)
                                         : data_.floating;
    }
    std::string_view string() const { return {static_cast<const char*>(data_.items), size_}; }
    std::span<const JsonValue> items() const {
        return {static_cast<const JsonValue*>(data_.items), size_};
    }
    std::span<const JsonMember> members() const;
    // The member that counts under `key`, or nullptr.
    const JsonValue* find(std::string_view key) const;
    // Where the value begins in the text, in bytes from its start; kUnknownOffset for a text
    // that the JSON library read (one the tree's own reader was unsure of).
    static constexpr std::uint32_t kUnknownOffset = UINT32_MAX;
    std::uint32_t offset() const { return offset_; }

private:
    friend class JsonTreeBuilder;
    enum class Kind : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

    Kind kind_ = Kind::Null;
    std::uint32_t offset_ = kUnknownOffset; // in the padding after kind_: no larger a value
    std::size_t size_ = 0;                  // of a string, array or object
    union {
        bool boolean;
        std::int64_t integer;
        std::uint64_t unsignedInteger;
        double floating;
        const void* items; // chars, values or members
    } data_{};
};

struct JsonMember {
    std::string_view key;
    JsonValue value;
};

inline std::span<const JsonMember> JsonValue::members() const {
    return {static_cast<const JsonMember*>(data_.items), size_};
}

// Text that is not JSON; the message is the JSON library's, with its line and column.
class JsonSyntaxError : public std::runtime_error {
public:
    JsonSyntaxError(const std::string& message, std::size_t at)
        : std::runtime_error(message), offset(at) {}
    std::size_t offset; // of the byte the library stopped at, from 0
};

// The line and column, both from 1, of a byte of a text: columns count characters (UTF-8), as
// editors do.
struct TextPosition {
    std::size_t line = 1, column = 1;
};
TextPosition positionIn(std::string_view text, std::size_t offset);

// Arrays and objects inside one another, at most.
inline constexpr std::size_t kMaxJsonDepth = 256;

// A text nested deeper than kMaxJsonDepth; the message says so.
class JsonTooDeep : public std::runtime_error {
public:
    JsonTooDeep();
};

// Calls `each` with every character of a JSON text that stands outside its strings, and with the
// quote that opens each string, until `each` returns false: what a scan of the text's structure
// needs (its nesting, its elements, its lines).
template <class Each>
void forEachOutsideStrings(std::string_view text, Each each) {
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (!inString) {
            inString = c == '"';
            if (!each(c)) return;
        } else if (escaped) {
            escaped = false;
        } else if (c == '\\') {
            escaped = true;
        } else if (c == '"') {
            inString = false;
        }
    }
}

// Refuses a text nested deeper than kMaxJsonDepth arrays and objects, for a reader that keeps
// the JSON library's own document (the runner's input file): checked in one pass over the text,
// before the library builds anything deeper, or the reader writes any of it back, on the stack.
// Exact for any text that is JSON; what is not, the library refuses. Throws JsonTooDeep.
void checkJsonDepth(std::string_view text);

// Memory handed out in order from a few large blocks and given back all at once: the values of
// a tree are never freed one by one.
class JsonArena {
public:
    explicit JsonArena(std::size_t firstBlock) : nextBlock_(firstBlock < 256 ? 256 : firstBlock) {}
    void* allocate(std::size_t bytes, std::size_t alignment);

private:
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* free_ = nullptr;
    std::size_t left_ = 0;
    std::size_t nextBlock_;
};

class JsonTree {
public:
    // Accepts exactly what the JSON library's parse accepts, up to kMaxJsonDepth; throws
    // JsonSyntaxError or JsonTooDeep.
    explicit JsonTree(std::string_view text);
    JsonTree(const JsonTree&) = delete;
    JsonTree& operator=(const JsonTree&) = delete;

    const JsonValue& root() const { return root_; }

private:
    JsonArena arena_;
    JsonValue root_;
};

} // namespace tapfall
