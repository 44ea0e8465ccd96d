#pragma once
// The preferences store: named integers and strings that outlive the game, kept in one JSON file
// of the data folder, "preferences.json", read and written through SavedFile.
//
// The file is a small wrapper that identifies it, with the entries sorted by key:
//
//     {"tapfall-preferences": 1, "entries": {
//      "LastSignInDate": "638412345678901234",
//      "PlayerCoins": 1500,
//      "签到": "2024-01-01"
//     }}
//
// "tapfall-preferences" is the format version (only 1 exists). The wrapper has exactly these two
// members; each entry is a JSON integer in the 32-bit range or a JSON string. Keys and strings are
// UTF-8 and written as they are (no \u escapes); a string that is not valid UTF-8 is written with
// U+FFFD in place of each bad byte. Anything else is a damaged file (see the constructor), but
// for a key given twice among the entries, which the game never writes: the last value counts,
// as for any JSON reader, and one warning line names the keys.

#include "engine/log.h"
#include "engine/saved_file.h"

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace tapfall {

class PreferencesStore {
public:
    using Value = std::variant<std::int32_t, std::string>;

    static constexpr const char* kFileName = "preferences.json";

    // In memory only: save() writes nothing and returns true.
    PreferencesStore();

    // Reads the store file of the folder. A missing file gives an empty store. A damaged file (not
    // valid UTF-8 JSON, not the wrapper above, an entry that is neither a 32-bit integer nor a
    // string) is set aside to the first free "<file>.damaged-N" (N = 1, 2, ...), one error line
    // names the file, what was wrong and where it was put, and the store starts empty. A file that
    // exists but cannot be read (a directory, no permission) logs one error line, is left where it
    // is, and is never written over: this session's saves fail. Never throws, on any bytes.
    PreferencesStore(DataFolder& folder, Log& log, std::string name = kFileName);

    bool hasKey(const std::string& key) const;
    // The fallback also when the entry holds a string.
    std::int32_t getInt(const std::string& key, std::int32_t fallback = 0) const;
    // The fallback also when the entry holds an integer.
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    void setInt(const std::string& key, std::int32_t value);
    void setString(const std::string& key, std::string value);
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes the whole store through the data folder, which replaces the file atomically: a
    // process killed at any moment leaves the old or the new store, never a broken one. Returns
    // false and logs one error line when the write cannot be taken; the old file is left as it
    // was. Never throws.
    bool save();

    // Whether a change has been made since the last successful save.
    bool hasUnsavedChanges() const { return unsaved_; }

    const std::map<std::string, Value>& entries() const { return entries_; }
    // The store file as log lines name it; empty for an in-memory store.
    std::string file() const { return inMemory_ ? std::string() : file_.shown(); }

private:
    void load(Log& log);

    SavedFile file_;
    bool inMemory_;
    std::map<std::string, Value> entries_;
    bool unsaved_ = false;
};

// The text save() writes for these entries (the format above, ending in a newline).
std::string serializePreferences(const std::map<std::string, PreferencesStore::Value>& entries);

} // namespace tapfall
