/*
 * Finds or makes the shared wallet once at start, then credits it on each click and copies the
 * template into the scene.
 */
#include "coins/PrefabSpawner.h"

#include "engine/errors.h"
#include "engine/field_codec.h"
#include "engine/game.h"

namespace tapfall {

void PrefabSpawner::describe(ClassBuilder<PrefabSpawner>& c) {
    c.field("prefabToSpawn", &PrefabSpawner::prefabToSpawn).required();
    c.field("spawnPoint", &PrefabSpawner::spawnPoint).required();
    c.field("coinsToAdd", &PrefabSpawner::coinsToAdd);
    c.op("SpawnPrefabOnClick", &PrefabSpawner::SpawnPrefabOnClick);
}
TAPFALL_REGISTER(PrefabSpawner)

void PrefabSpawner::onStart() {
    coinsManager = CoinsManager::Instance(game());
}

void PrefabSpawner::SpawnPrefabOnClick() {
    coinsManager->AddCoins(coinsToAdd);
    if (!prefabToSpawn)
        throw MissingReferenceError("prefabToSpawn: an object template reference that is not set");
    // The spawn point's pose is read at the click, so moving it affects later copies only.
    instantiate(*prefabToSpawn, spawnPoint->position(), spawnPoint->rotation());
}

} // namespace tapfall
