#pragma once
// A JSON file read whole for the content loader. Every value lives in one arena owned by the
// tree and freed with it at once, instead of the JSON library's node per member and value: the
// tree takes memory in proportion to the file. Values read as nlohmann::json reads them: objects
// keep their members in the file's order, repeats included, and the last of repeated keys is the
// one that counts. A file nested deeper than kMaxJsonDepth arrays and objects is refused, so that
// nothing built from the tree later needs a deeper stack.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace tapfall {

struct JsonMember;

class JsonValue {
public:
    bool isObject() const { return kind_ == Kind::Object; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isString() const { return kind_ == Kind::String; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isNumber() const {
        return kind_ == Kind::Integer || kind_ == Kind::Unsigned || kind_ == Kind::Float;
    }
    bool boolean() const { return data_.boolean; }
    // A number as a double, as nlohmann::json's get<double>() gives it.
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
    // The value as nlohmann::json::parse would have given it.
    nlohmann::json toJson() const;

private:
    friend class JsonTreeBuilder;
    enum class Kind : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };
    using Nested = std::vector<std::pair<const JsonValue*, nlohmann::json*>>;
    // Writes a value that is not an array or object into `to`; false for those.
    bool scalarTo(nlohmann::json& to) const;
    // Writes this value into `to`, leaving the arrays and objects inside it to `nested`.
    void fill(nlohmann::json& to, Nested& nested) const;

    Kind kind_ = Kind::Null;
    std::size_t size_ = 0; // of a string, array or object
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

// Text that is not JSON; the message is nlohmann::json::parse's, with its line and column.
class JsonSyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Arrays and objects inside one another, at most.
inline constexpr std::size_t kMaxJsonDepth = 256;

// A text nested deeper than kMaxJsonDepth; the message says so.
class JsonTooDeep : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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
    // Accepts exactly what nlohmann::json::parse accepts, up to kMaxJsonDepth; throws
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
