#pragma once
// A JSON file read whole for the content loader. Every value lives in one arena owned by the
// tree and freed with it at once, instead of the JSON library's node per member and value.
// Values read as nlohmann::json reads them: objects keep their members in the file's order,
// repeats included, and the last of repeated keys is the one that counts.

#include <cstddef>
#include <cstdint>
#include <memory_resource>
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

class JsonTree {
public:
    // Accepts exactly what nlohmann::json::parse accepts; throws JsonSyntaxError.
    explicit JsonTree(std::string_view text);
    JsonTree(const JsonTree&) = delete;
    JsonTree& operator=(const JsonTree&) = delete;

    const JsonValue& root() const { return root_; }

private:
    std::pmr::monotonic_buffer_resource arena_;
    JsonValue root_;
};

} // namespace tapfall
