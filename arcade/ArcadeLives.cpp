/*
 * Counts animals below missLine by polling the tagged objects each frame, with a list of those
 * already counted so that one fall does not cost several lives. The list is first cleared of
 * objects that are gone, inactive or back at the line or above, then new ones are added, and the
 * last life sets the manager's flag that the other arcade scripts poll.
 */
#include "arcade/ArcadeLives.h"

#include "arcade/GameManager.h"
#include "engine/audio.h"
#include "engine/field_codec.h"
#include "engine/game.h"

#include <algorithm>

namespace tapfall {

void ArcadeLives::describe(ClassBuilder<ArcadeLives>& c) {
    c.field("lives", &ArcadeLives::lives);
    c.field("missLine", &ArcadeLives::missLine);
    c.field("animalTag", &ArcadeLives::animalTag);
    c.field("hearts", &ArcadeLives::hearts);
    c.field("reasonText", &ArcadeLives::reasonText);
    c.field("reason", &ArcadeLives::reason);
    c.state("livesLeft", &ArcadeLives::left_);
}
TAPFALL_REGISTER(ArcadeLives)

void ArcadeLives::onCreate() {
    if (GameManager* manager = GameManager::instance(game()).get()) manager->isGameOver = false;
}

void ArcadeLives::onStart() {
    left_ = lives;
    showHearts();
}

void ArcadeLives::showHearts() {
    // With three hearts and left_ at 2, indexes 0 and 1 stay on and index 2 goes off; empty
    // entries are skipped.
    for (std::size_t i = 0; i < hearts.size(); ++i)
        if (SceneObject* heart = hearts[i].get()) heart->setActive(static_cast<int>(i) < left_);
}

void ArcadeLives::onFrame() {
    GameManager* manager = GameManager::instance(game()).get();
    if (!manager || manager->isGameOver || left_ <= 0) return;
    // An animal counts once on its way down; it may be counted again after it has gone back to
    // its pool and been thrown anew.
    std::erase_if(missed_, [&](const Ref<SceneObject>& o) {
        return !o || !o->activeInHierarchy() || o->position().y >= missLine;
    });
    for (SceneObject* animal : findObjectsWithTag(animalTag)) {
        if (animal->position().y >= missLine) continue;
        if (std::any_of(missed_.begin(), missed_.end(),
                        [&](const auto& o) { return o.get() == animal; }))
            continue;
        missed_.emplace_back(*animal);
        --left_;
        showHearts();
        // Several animals may cross in the same frame, so the loop goes on until the lives run
        // out.
        if (left_ > 0) continue;
        manager->isGameOver = true;
        if (SoundPlayer* sound = object().getComponent<SoundPlayer>()) sound->Play();
        if (TextLabel* label = reasonText.get()) label->text = reason;
        return;
    }
}

} // namespace tapfall
