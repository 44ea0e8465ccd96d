#include "app/store_file.h"

#include "app/options.h"
#include "engine/json_tree.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

namespace tapfall {

StoreEntries readStoreFile(const std::filesystem::path& file) {
    const std::string where = "--store " + file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw BadArguments(where + ": cannot read the file");
    using nlohmann::json;
    json doc;
    // The store the file gives is the store the game starts with: a key given twice would leave
    // it to the order of the file which value counts.
    std::set<std::string> keys;
    const auto checked = [&](int depth, json::parse_event_t event, json& parsed) {
        if (depth == 1 && event == json::parse_event_t::key &&
            !keys.insert(parsed.get<std::string>()).second)
            throw BadArguments(where + ": entry \"" + parsed.get<std::string>() +
                               "\" is given twice");
        return withinJsonDepth(depth, event, parsed);
    };
    try {
        doc = json::parse(in, checked);
    } catch (const JsonTooDeep& e) {
        throw BadArguments(where + ": " + e.what());
    } catch (const json::exception& e) {
        throw BadArguments(where + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object())
        throw BadArguments(where + ": expected an object of entries {\"KEY\": VALUE, ...}");
    StoreEntries entries;
    for (const auto& [key, value] : doc.items()) {
        const std::string at = where + ": entry \"" + key + "\"";
        if (value.is_string()) {
            entries.emplace_back(key, value.get<std::string>());
        } else if (value.is_number_integer()) {
            using Limits = std::numeric_limits<std::int32_t>;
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
            throw BadArguments(at + ": " + value.dump() +
                               " is neither a whole number nor a string, the two kinds of value "
                               "the store keeps");
        }
    }
    return entries;
}

void startStoreWith(PreferencesStore& store, const StoreEntries& entries) {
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
