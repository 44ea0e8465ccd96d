#pragma once
// Throws the animals: one at a time, from a spawn point drawn at random but never the one of
// the last draw, an animal of that point's colour from the pool, launched with that point's
// swing sound. Between spawns it waits `time` seconds, now and then only 0.8 once the score is
// above 10, and `time` shrinks by timeReduce at each score milestone, down to minTime.

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/registry.h"

#include <vector>

namespace tapfall {

class SpawnerController : public Script {
public:
    // The class-wide field: the first live spawner; a later one does not replace it.
    static Ref<SpawnerController>& instance(Game& game);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<SpawnerController>& c);

    // The short wait that comes up about one time in three once the score is above 10.
    static constexpr float kShortWait = 0.8f;

private:
    std::vector<Ref<SceneObject>> spawnPoints; // index = colour index; 0 to 3 launch animals
    Ref<SoundPlayer> sound;

public:
    std::vector<const SoundClip*> swingClips; // clip i goes with spawn point i
    float timeReduce = 0.1f;
    float timeDecreaseMileStone = 10; // grows by 5 at each milestone

private:
    float timeMileStoneCount = 0; // the next milestone

public:
    float minTime = 0.5f;
    float time = 1.5f; // the normal wait between two spawns, in seconds

private:
    Routine SpawnRoutine();
    void SpawnAnimal();

    int lastI = 0; // so the first spawn of a scene never uses point 0
    bool toldTooFewPoints = false;
};

} // namespace tapfall
