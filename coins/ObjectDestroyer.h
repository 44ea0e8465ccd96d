#pragma once
// A purchase of the removal of one object: the wallet is charged, the object is destroyed two
// seconds later, and the removal is remembered in the store under "ObjectDestroyed_" and the
// object's name, so that the object is removed again at every later start.

#include "coins/CoinsManager.h"
#include "engine/preferences_store.h"
#include "engine/registry.h"

#include <string>

namespace tapfall {

class ObjectDestroyer : public Script {
public:
    Ref<SceneObject> objectToDestroy;
    int coinsToDeduct = 100;
    Ref<SceneObject> uiToShow;

    static constexpr const char* kKeyPrefix = "ObjectDestroyed_";
    static constexpr double kDestroyDelay = 2;

    void DestroyObjectOnClick();
    void DelayedDestroyObject();

    void onStart() override;
    static void describe(ClassBuilder<ObjectDestroyer>& c);

private:
    bool removed() const { return store().getInt(destroyKey, 0) == 1; }
    void remember();

    std::string destroyKey;
    Ref<CoinsManager> coinsManager;
};

} // namespace tapfall
