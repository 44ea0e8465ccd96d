#pragma once
// The runner's --store FILE: the preferences store's entries to start a run with, from a JSON
// object of the form --dump-prefs writes ({"PlayerCoins": 500, "LastSignInDate": "…"}).

#include "engine/preferences_store.h"

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

namespace tapfall {

using StoreEntries = std::vector<std::pair<std::string, PreferencesStore::Value>>;

// Throws BadArguments naming the file and the entry that is wrong.
StoreEntries readStoreFile(const std::filesystem::path& file);
// The same from a JSON value already read (a recording's "store"); `where` begins the messages.
StoreEntries readStoreEntries(const nlohmann::json& doc, const std::string& where);

// Replaces every entry of the store with these, and saves it.
void startStoreWith(PreferencesStore& store, const StoreEntries& entries);

} // namespace tapfall
