/*
 * Shows or hides a list of objects according to a purchase flag in the store, checked again every
 * frame.
 */
#include "coins/ShownWhenOwned.h"

#include "engine/field_codec.h"
#include "engine/preferences_store.h"

namespace tapfall {

void ShownWhenOwned::describe(ClassBuilder<ShownWhenOwned>& c) {
    c.field("ownedKey", &ShownWhenOwned::ownedKey);
    c.field("objects", &ShownWhenOwned::objects);
}
TAPFALL_REGISTER(ShownWhenOwned)

bool ownedInStore(const PreferencesStore& store, const std::string& key) {
    return store.getInt(key, 0) == 1;
}

// Applies the flag at start, without waiting for the first frame step.
void ShownWhenOwned::onStart() {
    onFrame();
}

void ShownWhenOwned::onFrame() {
    showExactly(objects, ownedInStore(store(), ownedKey));
}

} // namespace tapfall
