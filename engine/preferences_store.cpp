#include "engine/preferences_store.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>
#include <vector>

namespace tapfall {

namespace {

constexpr const char* kMarker = "tapfall-preferences";
constexpr std::int64_t kFormatVersion = 1;

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD"; // U+FFFD

// The length of the well-formed UTF-8 sequence at text[i], or 0 when the byte there does not
// start one (no overlong forms, no UTF-16 surrogates, nothing above U+10FFFF).
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (length == 0 || i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (k == 1) {
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
            else if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        if (next < low || next > high) return 0;
    }
    return length;
}

// Bytes from outside (a parser's message quoting the file, a key) made safe for a log line: at
// most `limit` bytes, and every byte that is not part of a well-formed UTF-8 sequence becomes
// U+FFFD.
std::string printable(std::string_view text, std::size_t limit = 160) {
    const bool cut = text.size() > limit;
    if (cut) text = text.substr(0, limit);
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8SequenceLength(text, i);
        if (length > 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out.append(kReplacementCharacter);
            ++i;
        }
    }
    if (cut) out += "...";
    return out;
}

// Appends `text` as a JSON string literal. UTF-8 is kept as it is; a byte that is not part of a
// well-formed sequence becomes U+FFFD, so the result is always valid JSON.
void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t plain = 0; // start of the run of bytes that need no escaping
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        std::size_t length = 1;
        if (c >= 0x80) {
            length = utf8SequenceLength(text, i);
            if (length > 0) {
                i += length;
                continue;
            }
        }
        out.append(text.substr(plain, i - plain));
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            } else {
                out.append(kReplacementCharacter);
            }
        }
        ++i;
        plain = i;
    }
    out.append(text.substr(plain));
    out += '"';
}

std::string inQuotes(const std::string& text) {
    return "\"" + printable(text) + "\"";
}

// nlohmann's message without its "[json.exception.parse_error.101] " tag, fit for a log line.
std::string withoutExceptionTag(std::string_view message) {
    if (message.starts_with("[json.exception.")) {
        const auto end = message.find("] ");
        if (end != std::string_view::npos) message.remove_prefix(end + 2);
    }
    return printable(message);
}

// Reads a store file straight into entries through nlohmann's SAX interface: no document tree is
// built (opening takes less than half the time of parsing into nlohmann::json and copying out,
// BM_OpenStore1000, and nothing deep is built from hostile bytes), and the reading stops at the
// first thing that is wrong.
class StoreReader {
public:
    using json = nlohmann::json;
    using Entries = std::map<std::string, PreferencesStore::Value>;

    StoreReader(Entries& entries, std::vector<std::string>& repeated)
        : entries_(entries), repeated_(repeated) {}

    // What is wrong with the bytes, or "" when they are a good store.
    std::string read(const std::string& bytes) {
        const bool complete = json::sax_parse(bytes, this, json::input_format_t::json,
                                              /*strict=*/true, /*ignore_comments=*/false);
        if (!what_.empty()) return what_;
        if (!complete) return "not valid UTF-8 JSON";
        if (!sawMarker_ || !sawEntries_) return notAStoreFile();
        return "";
    }

    // Values.
    bool null() { return other("null"); }
    bool boolean(bool) { return other("a boolean"); }
    bool number_integer(json::number_integer_t value) {
        return integer(value, std::to_string(value));
    }
    bool number_unsigned(json::number_unsigned_t value) {
        const auto wide = value > static_cast<json::number_unsigned_t>(INT64_MAX)
                              ? INT64_MAX
                              : static_cast<std::int64_t>(value);
        return integer(wide, std::to_string(value));
    }
    bool number_float(json::number_float_t, const json::string_t& text) {
        return other(printable(text, 40)); // 1.5, 1500.0, 1e3, or an integer too big for 64 bits
    }
    bool string(json::string_t& value) {
        if (place_ == Place::EntryValue) return entry(PreferencesStore::Value(std::move(value)));
        return other("a string");
    }
    bool binary(json::binary_t&) { return other("binary data"); }

    // Structure.
    bool start_object(std::size_t) {
        switch (place_) {
        case Place::Outside:
            place_ = Place::Wrapper;
            return true;
        case Place::EntriesValue:
            place_ = Place::Entries;
            return true;
        default:
            return other("an object");
        }
    }
    bool key(json::string_t& name) {
        if (place_ == Place::Entries) {
            key_ = std::move(name);
            place_ = Place::EntryValue;
            return true;
        }
        // The wrapper: each of the two members once, nothing else.
        if (name == kMarker && !sawMarker_) {
            sawMarker_ = true;
            place_ = Place::MarkerValue;
            return true;
        }
        if (name == "entries" && !sawEntries_) {
            sawEntries_ = true;
            place_ = Place::EntriesValue;
            return true;
        }
        return fail(notAStoreFile());
    }
    bool end_object() {
        place_ = place_ == Place::Entries ? Place::Wrapper : Place::Done;
        return true;
    }
    bool start_array(std::size_t) { return other("an array"); }
    bool end_array() { return true; } // never reached: every array is refused at its start
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        // 406 is a number beyond any double (1e400): valid JSON that cannot be read.
        return fail((e.id == 406 ? "cannot be read as JSON: " : "not valid UTF-8 JSON: ") +
                    withoutExceptionTag(e.what()));
    }

private:
    // Where the next token stands.
    enum class Place { Outside, Wrapper, MarkerValue, EntriesValue, Entries, EntryValue, Done };

    bool fail(std::string what) {
        what_ = std::move(what);
        return false;
    }
    static std::string notAStoreFile() {
        return std::string("not a preferences file (expected {\"") + kMarker +
               "\": 1, \"entries\": {...}})";
    }
    bool integer(std::int64_t value, const std::string& text) {
        switch (place_) {
        case Place::MarkerValue:
            if (value != kFormatVersion) return fail("unknown format version " + text);
            place_ = Place::Wrapper;
            return true;
        case Place::EntryValue:
            if (value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max()) {
                return fail("entry " + inQuotes(key_) + " holds " + text +
                            ", outside the 32-bit integer range");
            }
            return entry(PreferencesStore::Value(static_cast<std::int32_t>(value)));
        default:
            return other("a number");
        }
    }
    // The game never writes a key twice; where a file does, the last value counts, as it would
    // for any JSON reader, and the repeated keys are told.
    bool entry(PreferencesStore::Value value) {
        if (!entries_.insert_or_assign(key_, std::move(value)).second &&
            std::find(repeated_.begin(), repeated_.end(), key_) == repeated_.end())
            repeated_.push_back(key_);
        place_ = Place::Entries;
        return true;
    }
    // A value of a kind that has no place where it stands.
    bool other(const std::string& found) {
        switch (place_) {
        case Place::EntryValue:
            return fail("entry " + inQuotes(key_) + " holds " + found +
                        ", not a 32-bit integer or a string");
        case Place::MarkerValue:
            return fail("unknown format version " + found);
        case Place::EntriesValue:
            return fail("\"entries\" is " + found + ", not an object");
        default:
            return fail(notAStoreFile());
        }
    }

    Entries& entries_;
    std::vector<std::string>& repeated_;
    Place place_ = Place::Outside;
    std::string key_;
    bool sawMarker_ = false;
    bool sawEntries_ = false;
    std::string what_;
};

// Turns the bytes of a store file into entries. Returns what is wrong with them, or "" when they
// are a good store (then `out` holds the entries, and `repeated` the keys given more than once).
std::string parseEntries(const std::string& bytes,
                         std::map<std::string, PreferencesStore::Value>& out,
                         std::vector<std::string>& repeated) {
    std::map<std::string, PreferencesStore::Value> parsed;
    std::string what = StoreReader(parsed, repeated).read(bytes);
    if (what.empty()) out = std::move(parsed);
    return what;
}

} // namespace

std::string serializePreferences(const std::map<std::string, PreferencesStore::Value>& entries) {
    // Written by hand rather than through nlohmann::json::dump: building a json object of 1,000
    // entries and dumping it costs about a third of a millisecond on the development machine (a
    // third of the budget of a whole save); this costs about a fifth of that
    // (BM_SerializeStore1000). The marker also comes first this way; nlohmann would sort it
    // after "entries".
    std::string text;
    text.reserve(64 + entries.size() * 48);
    text += "{\"";
    text += kMarker;
    text += "\": 1, \"entries\": {";
    bool first = true;
    for (const auto& [key, value] : entries) {
        text += first ? "\n " : ",\n ";
        first = false;
        appendJsonString(text, key);
        text += ": ";
        if (const auto* number = std::get_if<std::int32_t>(&value))
            text += std::to_string(*number);
        else
            appendJsonString(text, std::get<std::string>(value));
    }
    text += entries.empty() ? "}}\n" : "\n}}\n";
    return text;
}

PreferencesStore::PreferencesStore()
    : file_(nullptr, kFileName, "preferences store", "", nullptr), inMemory_(true) {}

PreferencesStore::PreferencesStore(DataFolder& folder, Log& log, std::string name)
    : file_(&folder, std::move(name), "preferences store", "starting empty", &log),
      inMemory_(false) {
    try {
        load(log);
    } catch (const std::exception& e) {
        entries_.clear();
        log.error("preferences store " + inQuotes(file_.shown()) +
                  " could not be opened: " + printable(e.what()) + "; starting empty");
    }
}

void PreferencesStore::load(Log& log) {
    const std::optional<std::string> bytes = file_.read();
    if (!bytes) return;
    std::map<std::string, Value> parsed;
    std::vector<std::string> repeated;
    const std::string what = parseEntries(*bytes, parsed, repeated);
    if (!what.empty()) {
        file_.setAside(what);
        return;
    }
    entries_ = std::move(parsed);
    if (repeated.empty()) return;
    std::string keys;
    for (const std::string& key : repeated)
        keys += (keys.empty() ? "" : ", ") + inQuotes(key);
    log.warning("preferences store " + inQuotes(file_.shown()) + " gives " + keys +
                " more than once; the last value of each is kept");
}

bool PreferencesStore::hasKey(const std::string& key) const {
    return entries_.contains(key);
}

std::int32_t PreferencesStore::getInt(const std::string& key, std::int32_t fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    const auto* number = std::get_if<std::int32_t>(&it->second);
    return number ? *number : fallback;
}

std::string PreferencesStore::getString(const std::string& key, const std::string& fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    const auto* text = std::get_if<std::string>(&it->second);
    return text ? *text : fallback;
}

void PreferencesStore::setInt(const std::string& key, std::int32_t value) {
    entries_.insert_or_assign(key, Value(value));
    unsaved_ = true;
}

void PreferencesStore::setString(const std::string& key, std::string value) {
    entries_.insert_or_assign(key, Value(std::move(value)));
    unsaved_ = true;
}

void PreferencesStore::deleteKey(const std::string& key) {
    unsaved_ = entries_.erase(key) > 0 || unsaved_;
}

void PreferencesStore::deleteAll() {
    unsaved_ = !entries_.empty() || unsaved_;
    entries_.clear();
}

bool PreferencesStore::save() {
    std::string text;
    try {
        text = serializePreferences(entries_);
    } catch (const std::exception& e) {
        return file_.notSaved(std::string("cannot be serialised (") + e.what() + ")");
    }
    if (!file_.write(text)) return false;
    unsaved_ = false;
    return true;
}

} // namespace tapfall
