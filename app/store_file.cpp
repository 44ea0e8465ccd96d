/*
 * Reads the entries of a store from JSON and puts them into a store in place of what it held. The
 * file's text is parsed with a callback that refuses duplicate keys and nested values on the way,
 * and readStoreEntries then checks each value's kind and range. Mistakes are thrown as
 * BadArguments naming the source and, where there is one, the entry. No store is touched until
 * startStoreWith is called with the finished list.
 */
#include "app/store_file.h"

#include "app/options.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <set>

namespace tapfall {

namespace {
BadArguments notEntries(const std::string& where) {
    return BadArguments(where + ": expected an object of entries {\"KEY\": VALUE, ...}");
}

BadArguments neither(const std::string& where, const std::string& key, const std::string& shown) {
    return BadArguments(where + ": entry \"" + key + "\": " + shown +
                        " is neither a whole number nor a string, the two kinds of value the "
                        "store keeps");
}
} // namespace

StoreEntries readStoreFile(const std::filesystem::path& file) {
    const std::string where = "--store " + file.string();
    const std::optional<std::string> text = readArgumentFile(file);
    if (!text) throw BadArguments(where + ": cannot read the file");
    using nlohmann::json;
    // Refused as they are read: a key given twice (the store the file gives is the store the game
    // starts with, and no value may depend on its place in the file), and an array or object
    // where an entry or the file's object should be, before anything of it is built.
    std::set<std::string> keys;
    // The event for a value does not bring its key, so the last one seen is kept for the message.
    std::string lastKey;
    // Depth 0 is the file's outermost value and depth 1 its entries. In {"A": 1, "A": 2} the
    // second key event finds "A" in the set and throws; the finished document could not show this,
    // as it holds each key once.
    const auto checked = [&](int depth, json::parse_event_t event, json& parsed) {
        using Event = json::parse_event_t;
        if (depth == 0 && event == Event::array_start) throw notEntries(where);
        if (depth == 1 && event == Event::key &&
            !keys.insert(lastKey = parsed.get<std::string>()).second)
            throw BadArguments(where + ": entry \"" + lastKey + "\" is given twice");
        if (depth == 1 && (event == Event::object_start || event == Event::array_start))
            throw neither(where, lastKey, event == Event::array_start ? "an array" : "an object");
        // False would drop the value from the document.
        return true;
    };
    json doc;
    try {
        // The handler catches the parser's own exceptions, so a BadArguments thrown by the
        // callback passes through with its message unchanged.
        doc = json::parse(*text, checked);
    } catch (const json::exception& e) {
        throw BadArguments(where + ": not valid JSON: " + e.what());
    }
    return readStoreEntries(doc, where);
}

StoreEntries readStoreEntries(const nlohmann::json& doc, const std::string& where) {
    // Still needed after the callback, which refuses an array here but lets a bare number or
    // string through.
    if (!doc.is_object()) throw notEntries(where);
    StoreEntries entries;
    for (const auto& [key, value] : doc.items()) {
        const std::string at = where + ": entry \"" + key + "\"";
        if (value.is_string()) {
            entries.emplace_back(key, value.get<std::string>());
        } else if (value.is_number_integer()) {
            using Limits = std::numeric_limits<std::int32_t>;
            // Numbers without a sign are held as unsigned 64-bit and must be compared as such:
            // 18446744073709551615 read as signed would become -1 and seem to fit.
            const bool fits = value.is_number_unsigned()
                                  ? value.get<std::uint64_t>() <= std::uint64_t{Limits::max()}
                                  : value.get<std::int64_t>() >= Limits::min() &&
                                        value.get<std::int64_t>() <= Limits::max();
            if (!fits)
                throw BadArguments(at + ": " + value.dump() +
                                   " is outside the store's whole numbers, -2147483648 to "
                                   "2147483647");
            entries.emplace_back(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
        } else {
            // Fractions, true, false and null end here; 1.0 does too, as the parser holds it as a
            // fraction.
            throw neither(where, key, value.dump());
        }
    }
    return entries;
}

void startStoreWith(PreferencesStore& store, const StoreEntries& entries) {
    // Emptied first, so that no earlier entry survives beside the given ones; an empty list leaves
    // an empty store.
    store.deleteAll();
    for (const auto& [key, value] : entries) {
        if (const auto* number = std::get_if<std::int32_t>(&value))
            store.setInt(key, *number);
        else
            store.setString(key, std::get<std::string>(value));
    }
    store.save();
}

} // namespace tapfall
