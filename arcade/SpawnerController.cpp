/*
 * Throws animals from a routine that waits, spawns and then starts its own successor, while
 * onFrame shortens the wait as the score climbs. The two meet only in `time`, which the routine
 * reads at the start of each wait. SpawnAnimal draws a point, takes a copy of the matching colour
 * from ObjectPooling and launches it.
 */
#include "arcade/SpawnerController.h"

#include "arcade/AnimalController.h"
#include "arcade/GameManager.h"
#include "arcade/ObjectPooling.h"
#include "engine/errors.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/log.h"
#include "engine/random.h"

#include <string>

namespace tapfall {

void SpawnerController::describe(ClassBuilder<SpawnerController>& c) {
    c.field("spawnPoints", &SpawnerController::spawnPoints).required();
    c.field("swingClips", &SpawnerController::swingClips);
    c.field("timeReduce", &SpawnerController::timeReduce);
    c.field("timeDecreaseMileStone", &SpawnerController::timeDecreaseMileStone);
    c.field("minTime", &SpawnerController::minTime);
    c.field("time", &SpawnerController::time);
    c.state("timeMileStoneCount", &SpawnerController::timeMileStoneCount);
    c.state("lastI", &SpawnerController::lastI);
}
TAPFALL_REGISTER(SpawnerController)

Ref<SpawnerController>& SpawnerController::instance(Game& game) {
    return game.classInstance<SpawnerController>();
}

void SpawnerController::onCreate() {
    Ref<SpawnerController>& registered = instance(game());
    if (!registered) registered = this;
}

void SpawnerController::onStart() {
    sound = object().getComponent<SoundPlayer>();
    // The first milestone equals the starting step, 10 by default.
    timeMileStoneCount = timeDecreaseMileStone;
    if (!GameManager::instance(game())->isGameOver) SpawnAnimal();
    startRoutine(SpawnRoutine());
}

void SpawnerController::onFrame() {
    // The score must pass the milestone, not just reach it. With the defaults, a score of 11 moves
    // the milestone from 10 to 20 and the step to 15, and `time` drops to 1.4; a score of 21 then
    // moves it to 35.
    if (timeMileStoneCount < static_cast<float>(GameManager::instance(game())->currentScore)) {
        timeMileStoneCount += timeDecreaseMileStone;
        timeDecreaseMileStone += 5;
        time -= timeReduce;
        if (time < minTime) time = minTime;
    }
}

Routine SpawnerController::SpawnRoutine() {
    float wait = time;
    // The draw is made only above a score of 10.
    if (GameManager::instance(game())->currentScore > 10 && random().range(0, 3) == 2)
        wait = kShortWait;
    co_await seconds(wait);
    // Looked at after the wait, so a round that ends during it gets no further animal.
    if (!GameManager::instance(game())->isGameOver) SpawnAnimal();
    // Goes on after game over too, spawning nothing, until the scene ends.
    startRoutine(SpawnRoutine());
}

void SpawnerController::SpawnAnimal() {
    const int points = static_cast<int>(spawnPoints.size());
    // With one point the draw could never differ from the last one: nothing is thrown.
    if (points < 2) {
        if (!toldTooFewPoints)
            log().warning("SpawnerController: " + std::to_string(points) +
                          " spawn point(s); at least two are needed, so no animal is thrown");
        toldTooFewPoints = true;
        return;
    }
    int i = random().range(0, points);
    while (i == lastI)
        i = random().range(0, points);
    // Only four colours exist. A draw of point 4 or above throws nothing this turn but still
    // counts as the last draw, so the next one must differ from it.
    if (i >= 4) {
        lastI = i;
        return;
    }
    // The order must match the spawn points and swing clips, since one index picks from all three.
    static constexpr SceneObject& (ObjectPooling::*kTake[])() = {
        &ObjectPooling::GetRed, &ObjectPooling::GetBlue, &ObjectPooling::GetGreen,
        &ObjectPooling::GetYellow};
    ObjectPooling& pool = *ObjectPooling::instance(game());
    SceneObject& animal = (pool.*kTake[i])();
    // The copy comes from the pool inactive and is placed before it is activated, so it never
    // becomes active at the spot where it was last caught or dropped.
    animal.setPosition(at(spawnPoints, i)->position());
    animal.setRotation(transform().rotation());
    animal.setActive(true);
    Ref<AnimalController>(animal.getComponent<AnimalController>())->applyForce = true;
    sound->PlayOneShot(at(swingClips, i));
    lastI = i;
}

} // namespace tapfall
