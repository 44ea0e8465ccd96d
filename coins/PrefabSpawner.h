#pragma once
// A button action that credits the wallet and places a copy of an object template at a
// spawn point, at the top level of the scene.

#include "coins/CoinsManager.h"
#include "engine/assets.h"
#include "engine/registry.h"

namespace tapfall {

class PrefabSpawner : public Script {
public:
    const ObjectTemplate* prefabToSpawn = nullptr;
    Ref<SceneObject> spawnPoint;
    int coinsToAdd = 100;

    void SpawnPrefabOnClick();

    void onStart() override;
    static void describe(ClassBuilder<PrefabSpawner>& c);

private:
    Ref<CoinsManager> coinsManager;
};

} // namespace tapfall
