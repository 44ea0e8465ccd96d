#pragma once
// The runner's --store FILE: the preferences store's entries to start a run with, from a JSON
// object of the form --dump-prefs writes ({"PlayerCoins": 500, "LastSignInDate": "…"}).

#include "engine/preferences_store.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tapfall {

using StoreEntries = std::vector<std::pair<std::string, PreferencesStore::Value>>;

// Throws BadArguments naming the file and the entry that is wrong.
StoreEntries readStoreFile(const std::filesystem::path& file);

// Replaces every entry of the store with these, and saves it.
void startStoreWith(PreferencesStore& store, const StoreEntries& entries);

} // namespace tapfall
