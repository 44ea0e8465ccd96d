#pragma once
// What the player bought, shown in a scene that does not sell it: its objects are shown
// exactly while the store key of the purchase (as the shop keeps it) holds 1, so that the hat
// bought in the coins hub is worn in the contact sandbox.

#include "engine/registry.h"

#include <string>
#include <vector>

namespace tapfall {

class PreferencesStore;

// Whether the store remembers a purchase under `key`: only the integer 1 counts.
bool ownedInStore(const PreferencesStore& store, const std::string& key);

class ShownWhenOwned : public Script {
public:
    std::string ownedKey;
    std::vector<Ref<SceneObject>> objects;

    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<ShownWhenOwned>& c);
};

} // namespace tapfall
