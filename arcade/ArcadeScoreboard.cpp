/*
 * Derives the round's score as the manager's running score less its value at the start, and shows
 * it in two places. The live label is rewritten only on a change, while the result and the stored
 * best are settled once, in the first frame that finds the game over.
 */
#include "arcade/ArcadeScoreboard.h"

#include "arcade/GameManager.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/preferences_store.h"

namespace tapfall {

void ArcadeScoreboard::describe(ClassBuilder<ArcadeScoreboard>& c) {
    c.field("scoreText", &ArcadeScoreboard::scoreText).required();
    c.field("resultText", &ArcadeScoreboard::resultText).required();
    c.field("catchFlash", &ArcadeScoreboard::catchFlash);
}
TAPFALL_REGISTER(ArcadeScoreboard)

void ArcadeScoreboard::onStart() {
    if (const GameManager* manager = GameManager::instance(game()).get())
        startScore_ = manager->currentScore;
}

void ArcadeScoreboard::onFrame() {
    const GameManager* manager = GameManager::instance(game()).get();
    if (!manager) return;
    const int score = manager->currentScore - startScore_;
    if (score != shown_) {
        // shown_ starts at -1, so the first frame writes the label, even for 0, without a flash.
        if (score > shown_ && shown_ >= 0 && catchFlash) {
            // Shown again from hidden, so that its own close starts over.
            catchFlash->setActive(false);
            catchFlash->setActive(true);
        }
        shown_ = score;
        scoreText->text = "得分 Score " + std::to_string(score);
    }
    if (!manager->isGameOver || over_) return;
    over_ = true;
    int best = store().getInt(kBestKey, 0);
    // Equalling the best is no record, and nothing is saved then.
    const bool record = score > best;
    if (record) {
        best = score;
        store().setInt(kBestKey, best);
        store().save();
    }
    resultText->text = "得分 Score " + std::to_string(score) + "\n最高 Best " +
                       std::to_string(best) + (record && score > 0 ? "  新纪录！ New best!" : "");
}

} // namespace tapfall
