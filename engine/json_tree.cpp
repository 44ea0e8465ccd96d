#include "engine/json_tree.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <nlohmann/json.hpp>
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

JsonTooDeep::JsonTooDeep()
    : std::runtime_error("arrays and objects nested deeper than " + std::to_string(kMaxJsonDepth) +
                         " levels") {}

void checkJsonDepth(std::string_view text) {
    std::size_t depth = 0;
    forEachOutsideStrings(text, [&depth](char c) {
        if ((c == '[' || c == '{') && ++depth > kMaxJsonDepth) throw JsonTooDeep();
        if ((c == ']' || c == '}') && depth > 0) --depth;
        return true;
    });
}

const JsonValue* JsonValue::find(std::string_view key) const {
    const auto all = members();
    for (auto m = all.rbegin(); m != all.rend(); ++m)
        if (m->key == key) return &m->value;
    return nullptr;
}

// Builds a tree from parse events: the values of the open arrays and objects wait on a stack and
// move into the arena, in one block, when their array or object closes.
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
    // Where the next value begins in the text.
    void at(std::size_t offset) {
        offset_ = offset < JsonValue::kUnknownOffset ? static_cast<std::uint32_t>(offset)
                                                     : JsonValue::kUnknownOffset;
    }
    void open(bool object) {
        if (open_.size() == kMaxJsonDepth) throw JsonTooDeep();
        open_.push_back({stack_.size(), key_, object, offset_});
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
        offset_ = o.offset;
        push(v);
    }
    JsonValue root() const { return stack_.front().value; }

private:
    struct Open {
        std::size_t first; // on the stack
        std::string_view key;
        bool object;
        std::uint32_t offset;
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
        stack_.back().value.offset_ = offset_;
        key_ = {};
    }

    JsonArena& arena_;
    std::vector<JsonMember> stack_; // each value under its key (none in arrays)
    std::vector<Open> open_;
    std::string_view key_;
    std::uint32_t offset_ = JsonValue::kUnknownOffset;
};

namespace {

// The text read straight into the tree, the one parse of a well-formed file. It accepts only
// what nlohmann accepts and reads every value as nlohmann does; where it is unsure (a NUL, a
// number out of a double's range, anything not plain JSON) it refuses, and nlohmann, which has
// the messages, reads the text instead.
class JsonReader {
public:
    JsonReader(std::string_view text, JsonTreeBuilder& tree)
        : begin_(text.data()), at_(text.data()), end_(text.data() + text.size()), tree_(tree) {}

    // Whether the whole text was read into the tree.
    bool read() {
        if (end_ - at_ >= 3 && std::memcmp(at_, "\xEF\xBB\xBF", 3) == 0) at_ += 3;
        do {
            const Read r = readValue();
            if (r == Read::Refused) return false;
            if (r == Read::Opened) continue;
            // After a value: a comma before the next, or the end of what holds it.
            for (skipSpace(); !objects_.empty(); skipSpace()) {
                if (at_ == end_) return false;
                const char c = *at_++;
                if (c == ',') {
                    if (objects_.back() && !readKey()) return false;
                    break;
                }
                if (c != (objects_.back() ? '}' : ']')) return false;
                close();
            }
        } while (!objects_.empty());
        return at_ == end_;
    }

private:
    enum class Read { Refused, Opened, Value };

    // A value whole, or the opening of a non-empty array or object (with an object's first key).
    Read readValue() {
        skipSpace();
        if (at_ == end_) return Read::Refused;
        tree_.at(static_cast<std::size_t>(at_ - begin_));
        switch (*at_) {
        case '{':
        case '[': {
            const bool object = *at_++ == '{';
            tree_.open(object);
            objects_.push_back(object);
            skipSpace();
            if (at_ != end_ && *at_ == (object ? '}' : ']')) {
                ++at_;
                close();
                return Read::Value;
            }
            return !object || readKey() ? Read::Opened : Read::Refused;
        }
        case '"': {
            std::string_view s;
            if (!readString(s)) return Read::Refused;
            tree_.string(s);
            return Read::Value;
        }
        case 't':
            return readWord("true") ? (tree_.boolean(true), Read::Value) : Read::Refused;
        case 'f':
            return readWord("false") ? (tree_.boolean(false), Read::Value) : Read::Refused;
        case 'n':
            return readWord("null") ? (tree_.null(), Read::Value) : Read::Refused;
        default:
            return readNumber() ? Read::Value : Read::Refused;
        }
    }

    void close() {
        objects_.pop_back();
        tree_.close();
    }

    void skipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t'))
            ++at_;
    }

    bool readWord(std::string_view word) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() ||
            std::memcmp(at_, word.data(), word.size()) != 0)
            return false;
        at_ += word.size();
        return true;
    }

    // A key and its colon.
    bool readKey() {
        skipSpace();
        std::string_view k;
        if (at_ == end_ || *at_ != '"' || !readString(k)) return false;
        tree_.key(k);
        skipSpace();
        return at_ != end_ && *at_++ == ':';
    }

    bool digitAhead() const { return at_ != end_ && *at_ >= '0' && *at_ <= '9'; }
    void skipDigits() {
        while (digitAhead())
            ++at_;
    }

    // A number in JSON's form: a whole number as signed (with a minus) or unsigned 64 bits where
    // it fits, otherwise a double, correctly rounded as nlohmann's strtod reads it.
    bool readNumber() {
        const char* first = at_;
        const bool minus = *at_ == '-';
        if (minus) ++at_;
        if (!digitAhead()) return false;
        if (*at_++ != '0') skipDigits();
        bool whole = true;
        if (at_ != end_ && *at_ == '.') {
            ++at_;
            if (!digitAhead()) return false;
            skipDigits();
            whole = false;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (!digitAhead()) return false;
            skipDigits();
            whole = false;
        }
        if (whole && readWhole(first + (minus ? 1 : 0), minus)) return true;
        double d = 0;
        const auto [stop, error] = std::from_chars(first, at_, d);
        if (error != std::errc{} || stop != at_ || !std::isfinite(d)) return false;
        tree_.floating(d);
        return true;
    }

    // The digits from `first` to here as a whole number; false where it does not fit.
    bool readWhole(const char* first, bool minus) {
        std::uint64_t u = 0;
        for (const char* c = first; c != at_; ++c) {
            const auto digit = static_cast<std::uint64_t>(*c - '0');
            if (u > (UINT64_MAX - digit) / 10) return false;
            u = u * 10 + digit;
        }
        if (!minus) {
            tree_.unsignedInteger(u);
            return true;
        }
        constexpr std::uint64_t lowest = std::uint64_t{1} << 63; // of int64, as a magnitude
        if (u > lowest) return false;
        tree_.integer(u == lowest ? INT64_MIN : -static_cast<std::int64_t>(u));
        return true;
    }

    // A string from its opening quote; `out` holds it until the next string is read. A string
    // of plain ASCII is the text itself; others are decoded into scratch_.
    bool readString(std::string_view& out) {
        const char* first = ++at_;
        while (at_ != end_) {
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                out = {first, static_cast<std::size_t>(at_++ - first)};
                return true;
            }
            if (c == '\\' || c < 0x20 || c >= 0x80) break;
            ++at_;
        }
        scratch_.assign(first, at_);
        while (at_ != end_) {
            const auto c = static_cast<unsigned char>(*at_++);
            if (c == '"') {
                out = scratch_;
                return true;
            }
            if (c < 0x20) return false; // control characters are written escaped
            if (c == '\\') {
                if (!readEscape()) return false;
            } else if (c < 0x80) {
                scratch_ += static_cast<char>(c);
            } else if (!readMultibyte(c)) {
                return false;
            }
        }
        return false;
    }

    // The rest of a character of two to four bytes, well-formed as RFC 3629 has it: no overlong
    // forms, no surrogates, nothing beyond U+10FFFF.
    bool readMultibyte(unsigned char lead) {
        int more = 0;
        unsigned char low = 0x80, high = 0xBF; // the range of the byte after the lead
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (end_ - at_ < more) return false;
        for (int i = 0; i < more; ++i) {
            const auto c = static_cast<unsigned char>(at_[i]);
            if (c < (i == 0 ? low : 0x80) || c > (i == 0 ? high : 0xBF)) return false;
        }
        scratch_ += static_cast<char>(lead);
        scratch_.append(at_, static_cast<std::size_t>(more));
        at_ += more;
        return true;
    }

    bool readEscape() {
        if (at_ == end_) return false;
        switch (*at_++) {
        case '"':
            scratch_ += '"';
            return true;
        case '\\':
            scratch_ += '\\';
            return true;
        case '/':
            scratch_ += '/';
            return true;
        case 'b':
            scratch_ += '\b';
            return true;
        case 'f':
            scratch_ += '\f';
            return true;
        case 'n':
            scratch_ += '\n';
            return true;
        case 'r':
            scratch_ += '\r';
            return true;
        case 't':
            scratch_ += '\t';
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        std::uint32_t code = 0;
        if (!readHex(code) || (code >= 0xDC00 && code <= 0xDFFF)) return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            // A high surrogate, whose low half must follow.
            std::uint32_t low = 0;
            if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
            at_ += 2;
            if (!readHex(low) || low < 0xDC00 || low > 0xDFFF) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(code);
        return true;
    }

    bool readHex(std::uint32_t& code) {
        if (end_ - at_ < 4) return false;
        const auto [stop, error] = std::from_chars(at_, at_ + 4, code, 16);
        if (error != std::errc{} || stop != at_ + 4) return false;
        at_ += 4;
        return true;
    }

    void appendUtf8(std::uint32_t code) {
        const auto byte = [this](std::uint32_t b) { scratch_ += static_cast<char>(b); };
        if (code < 0x80) {
            byte(code);
        } else if (code < 0x800) {
            byte(0xC0 | code >> 6);
            byte(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            byte(0xE0 | code >> 12);
            byte(0x80 | (code >> 6 & 0x3F));
            byte(0x80 | (code & 0x3F));
        } else {
            byte(0xF0 | code >> 18);
            byte(0x80 | (code >> 12 & 0x3F));
            byte(0x80 | (code >> 6 & 0x3F));
            byte(0x80 | (code & 0x3F));
        }
    }

    const char* begin_;
    const char* at_;
    const char* end_;
    JsonTreeBuilder& tree_;
    std::vector<bool> objects_; // the open arrays and objects, innermost last: whether an object
    std::string scratch_;
};

// nlohmann's parse events, the reference for what is JSON and for the syntax errors' messages.
struct NlohmannEvents {
    JsonTreeBuilder& tree;
    std::string error;
    std::size_t errorAt = 0;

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
    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& e) {
        error = e.what();
        errorAt = position > 0 ? position - 1 : 0; // the library counts the bytes read
        return false;
    }
};

} // namespace

TextPosition positionIn(std::string_view text, std::size_t offset) {
    TextPosition p;
    const std::size_t end = std::min(offset, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++p.line;
            p.column = 1;
        } else if ((c & 0xC0) != 0x80 && !(i < 3 && text.substr(0, 3) == "\xEF\xBB\xBF")) {
            ++p.column; // a character's first byte; a byte-order mark is no character
        }
    }
    return p;
}

JsonTree::JsonTree(std::string_view text) : arena_(text.size()) {
    {
        JsonTreeBuilder builder(arena_);
        if (JsonReader(text, builder).read()) {
            root_ = builder.root();
            return;
        }
    }
    // What the reader refused, nlohmann decides: the tree, or its message.
    JsonTreeBuilder builder(arena_);
    NlohmannEvents events{builder, {}};
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &events))
        throw JsonSyntaxError(events.error, events.errorAt);
    root_ = builder.root();
}

} // namespace tapfall
