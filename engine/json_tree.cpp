#include "engine/json_tree.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <simdjson.h>
#include <string>
#include <utility>
#include <vector>

namespace tapfall {

void* JsonArena::allocate(std::size_t bytes, std::size_t alignment) {
    const std::size_t skip =
        (alignment - reinterpret_cast<std::uintptr_t>(free_) % alignment) % alignment;
    if (!free_ || skip + bytes > left_) {
        // Each block twice the last, so that a tree takes few blocks and at most about twice
        // what it needs; a request larger than that gets a block of its own size.
        const std::size_t size = std::max(nextBlock_, bytes + alignment);
        nextBlock_ = size * 2;
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        free_ = blocks_.back().get();
        left_ = size;
        return allocate(bytes, alignment);
    }
    std::byte* at = free_ + skip;
    free_ = at + bytes;
    left_ -= skip + bytes;
    return at;
}

const JsonValue* JsonValue::find(std::string_view key) const {
    const auto all = members();
    for (auto m = all.rbegin(); m != all.rend(); ++m)
        if (m->key == key) return &m->value;
    return nullptr;
}

// Builds a tree from parse events, or copies simdjson's document: the values of the open arrays
// and objects wait on a stack and move into the arena, in one block, when their array or object
// closes.
class JsonTreeBuilder {
public:
    explicit JsonTreeBuilder(JsonArena& arena) : arena_(arena) {}

    void null() { push({}); }
    void boolean(bool b) { push(makeBool(b)); }
    void integer(std::int64_t i) { push(makeInteger(i)); }
    void unsignedInteger(std::uint64_t u) { push(makeUnsigned(u)); }
    void floating(double d) { push(makeFloat(d)); }
    void string(std::string_view s) { push(makeString(s)); }
    void key(std::string_view k) { key_ = copy(k); }
    void open(bool object) {
        if (open_.size() == kMaxJsonDepth) throw tooDeep();
        open_.push_back({stack_.size(), key_, object});
        key_ = {};
    }
    void close() {
        const Open o = open_.back();
        open_.pop_back();
        const std::size_t count = stack_.size() - o.first;
        JsonValue v;
        if (o.object) {
            JsonMember* members = allocate<JsonMember>(count);
            for (std::size_t i = 0; i < count; ++i)
                members[i] = stack_[o.first + i];
            v = sequence(JsonValue::Kind::Object, members, count);
        } else {
            JsonValue* items = allocate<JsonValue>(count);
            for (std::size_t i = 0; i < count; ++i)
                items[i] = stack_[o.first + i].value;
            v = sequence(JsonValue::Kind::Array, items, count);
        }
        stack_.resize(o.first);
        key_ = o.key;
        push(v);
    }
    JsonValue root() const { return stack_.front().value; }

    // simdjson's document, each array and object written straight into its block; no deeper
    // than simdjson's 1024 levels, and refused past kMaxJsonDepth. Each value is read as the
    // type simdjson found, which cannot fail.
    JsonValue copy(simdjson::dom::element e, std::size_t depth = 0) {
        using Type = simdjson::dom::element_type;
        const bool nests = e.type() == Type::ARRAY || e.type() == Type::OBJECT;
        if (nests && depth == kMaxJsonDepth) throw tooDeep();
        switch (e.type()) {
        case Type::ARRAY: {
            const simdjson::dom::array array = e.get_array().value_unsafe();
            const auto count = static_cast<std::size_t>(std::distance(array.begin(), array.end()));
            JsonValue* items = allocate<JsonValue>(count);
            for (JsonValue* item = items; const simdjson::dom::element from : array)
                *item++ = copy(from, depth + 1);
            return sequence(JsonValue::Kind::Array, items, count);
        }
        case Type::OBJECT: {
            const simdjson::dom::object object = e.get_object().value_unsafe();
            const auto count =
                static_cast<std::size_t>(std::distance(object.begin(), object.end()));
            JsonMember* members = allocate<JsonMember>(count);
            for (JsonMember* member = members; const simdjson::dom::key_value_pair from : object)
                *member++ = {copy(from.key), copy(from.value, depth + 1)};
            return sequence(JsonValue::Kind::Object, members, count);
        }
        case Type::INT64: {
            // nlohmann reads a whole number without a minus as unsigned.
            const std::int64_t i = e.get_int64().value_unsafe();
            return i < 0 ? makeInteger(i) : makeUnsigned(static_cast<std::uint64_t>(i));
        }
        case Type::UINT64:
            return makeUnsigned(e.get_uint64().value_unsafe());
        case Type::DOUBLE:
            return makeFloat(e.get_double().value_unsafe());
        case Type::STRING:
            return makeString(e.get_string().value_unsafe());
        case Type::BOOL:
            return makeBool(e.get_bool().value_unsafe());
        case Type::NULL_VALUE:
            break;
        }
        return {};
    }

    static JsonTooDeep tooDeep() {
        return JsonTooDeep("arrays and objects nested deeper than " +
                           std::to_string(kMaxJsonDepth) + " levels");
    }

private:
    struct Open {
        std::size_t first; // on the stack
        std::string_view key;
        bool object;
    };

    static JsonValue makeBool(bool b) {
        JsonValue v;
        v.kind_ = JsonValue::Kind::Bool;
        v.data_.boolean = b;
        return v;
    }
    static JsonValue makeInteger(std::int64_t i) {
        JsonValue v;
        v.kind_ = JsonValue::Kind::Integer;
        v.data_.integer = i;
        return v;
    }
    static JsonValue makeUnsigned(std::uint64_t u) {
        JsonValue v;
        v.kind_ = JsonValue::Kind::Unsigned;
        v.data_.unsignedInteger = u;
        return v;
    }
    static JsonValue makeFloat(double d) {
        JsonValue v;
        v.kind_ = JsonValue::Kind::Float;
        v.data_.floating = d;
        return v;
    }
    JsonValue makeString(std::string_view s) {
        const std::string_view kept = copy(s);
        return sequence(JsonValue::Kind::String, kept.data(), kept.size());
    }
    static JsonValue sequence(JsonValue::Kind kind, const void* items, std::size_t size) {
        JsonValue v;
        v.kind_ = kind;
        v.size_ = size;
        v.data_.items = items;
        return v;
    }
    // Room for `count` values, which are trivial: they are assigned, never constructed.
    template <class T>
    T* allocate(std::size_t count) {
        return static_cast<T*>(arena_.allocate(count * sizeof(T), alignof(T)));
    }
    std::string_view copy(std::string_view s) {
        if (s.empty()) return {};
        char* chars = allocate<char>(s.size());
        std::memcpy(chars, s.data(), s.size());
        return {chars, s.size()};
    }
    void push(const JsonValue& v) {
        stack_.push_back({key_, v});
        key_ = {};
    }

    JsonArena& arena_;
    std::vector<JsonMember> stack_; // each value under its key (none in arrays)
    std::vector<Open> open_;
    std::string_view key_;
};

namespace {

// Whether the text may hold the number -0, which nlohmann reads as a signed 0 and simdjson as
// any other 0, unsigned here. Inside a string too: this is a search, not a parse.
bool mayHoldMinusZero(std::string_view text) {
    for (auto at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 2)) {
        const std::size_t next = at + 2;
        if (next == text.size() ||
            std::string_view(",]} \t\n\r").find(text[next]) != std::string_view::npos)
            return true;
    }
    return false;
}

// A text as simdjson reads it, many times faster than nlohmann; nullopt where it should go to
// nlohmann. simdjson allows less (no byte-order mark, nothing after a NUL, no whole number
// beyond 64 bits, at most 1024 levels deep), and nlohmann has the messages. Where both accept a
// text they read it the same, but for -0.
std::optional<JsonValue> readFast(std::string_view text, JsonTreeBuilder& tree) {
    if (mayHoldMinusZero(text)) return std::nullopt;
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS) return std::nullopt;
    return tree.copy(root);
}

// nlohmann's parse events, the reference for what is JSON and for the syntax errors' messages.
struct NlohmannEvents {
    JsonTreeBuilder& tree;
    std::string error;

    bool null() {
        tree.null();
        return true;
    }
    bool boolean(bool b) {
        tree.boolean(b);
        return true;
    }
    bool number_integer(std::int64_t i) {
        tree.integer(i);
        return true;
    }
    bool number_unsigned(std::uint64_t u) {
        tree.unsignedInteger(u);
        return true;
    }
    bool number_float(double d, const std::string&) {
        tree.floating(d);
        return true;
    }
    bool string(std::string& s) {
        tree.string(s);
        return true;
    }
    bool binary(nlohmann::json::binary_t&) { return true; } // only in binary formats
    bool start_object(std::size_t) {
        tree.open(true);
        return true;
    }
    bool key(std::string& k) {
        tree.key(k);
        return true;
    }
    bool end_object() {
        tree.close();
        return true;
    }
    bool start_array(std::size_t) {
        tree.open(false);
        return true;
    }
    bool end_array() {
        tree.close();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& e) {
        error = e.what();
        return false;
    }
};

} // namespace

JsonTree::JsonTree(std::string_view text) : arena_(text.size()) {
    JsonTreeBuilder builder(arena_);
    if (const auto fast = readFast(text, builder)) {
        root_ = *fast;
        return;
    }
    NlohmannEvents events{builder, {}};
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &events))
        throw JsonSyntaxError(events.error);
    root_ = builder.root();
}

} // namespace tapfall
