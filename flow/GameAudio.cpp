/*
 * Plays the music loop, adds a click sound to the buttons in the scene and mutes other sound
 * players while sound is off. It polls: each frame onFrame looks for new buttons, then applies the
 * sound setting, then the music setting, so a change in the store takes effect without a call from
 * whoever wrote it. Only the instance that registered itself in onCreate does this work.
 */
#include "flow/GameAudio.h"

#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/preferences_store.h"
#include "engine/time.h"

#include <algorithm>

namespace tapfall {

void GameAudio::describe(ClassBuilder<GameAudio>& c) {
    c.field("clickSound", &GameAudio::clickSound);
    c.field("musicLoopSeconds", &GameAudio::musicLoopSeconds);
    c.field("musicVolume", &GameAudio::musicVolume);
}
TAPFALL_REGISTER(GameAudio)

namespace {
template <class F>
void forEachObject(Game& game, F&& visit) {
    auto walk = [&](auto& self, SceneObject& o) -> void {
        visit(o);
        for (SceneObject* child : o.children())
            self(self, *child);
    };
    for (SceneObject* root : game.roots())
        walk(walk, *root);
}
} // namespace

void GameAudio::onCreate() {
    // A later instance leaves registered_ false, which keeps its onFrame from hooking buttons or
    // touching volumes.
    if (!game().registerInstance(*this)) return;
    registered_ = true;
    keepAlive(object());
    music_ = object().getComponent<SoundPlayer>();
}

void GameAudio::onFrame() {
    if (!registered_) return;
    hookButtons();
    applySoundSetting(store().getInt(kSoundKey, 1) != 0);

    const bool musicOn = store().getInt(kMusicKey, 1) != 0;
    SoundPlayer* music = music_.get();
    if (!music) return;
    // Unscaled time keeps the loop in step with the clip when game time is slowed or stopped.
    untilLoop_ -= time().unscaledDeltaTime;
    // Both start values are chosen for the first frame: with music on, musicOn differs from
    // musicOn_ and playback starts; with music off, nothing is touched.
    if (musicOn != musicOn_ || (musicOn && untilLoop_ <= 0)) {
        // Started again at its volume, or at none: a restart also silences what was playing.
        music->volume = musicOn ? musicVolume : 0;
        music->Play();
        untilLoop_ = musicLoopSeconds;
        musicOn_ = musicOn;
    }
}

void GameAudio::hookButtons() {
    // Dropping dead entries keeps the list from growing as scenes come and go.
    std::erase_if(hooked_, [](const Ref<Button>& b) { return !b; });
    forEachObject(game(), [&](SceneObject& o) {
        Button* button = o.getComponent<Button>();
        if (!button || std::any_of(hooked_.begin(), hooked_.end(),
                                   [&](const Ref<Button>& b) { return b.get() == button; }))
            return;
        hooked_.emplace_back(button);
        // The setting and the player are looked up at the click, so a button hooked once follows
        // later changes.
        button->addListener(*this, [this] {
            if (SoundPlayer* player = music_.get();
                player && clickSound && store().getInt(kSoundKey, 1) != 0)
                player->PlayOneShot(clickSound);
        });
    });
}

void GameAudio::applySoundSetting(bool on) {
    std::erase_if(muted_, [](const auto& entry) { return !entry.first; });
    // Restores each saved volume and forgets it, so the next mute saves afresh. With nothing muted
    // this does nothing.
    if (on) {
        for (auto& [player, volume] : muted_)
            player->volume = volume;
        muted_.clear();
        return;
    }
    // Runs every frame while sound is off, to catch players that appear later. Those already in
    // muted_ are skipped, or their volume of 0 would be saved over the real one; the music player
    // has its own setting.
    forEachObject(game(), [&](SceneObject& o) {
        SoundPlayer* player = o.getComponent<SoundPlayer>();
        if (!player || player == music_.get() ||
            std::any_of(muted_.begin(), muted_.end(),
                        [&](const auto& e) { return e.first.get() == player; }))
            return;
        muted_.emplace_back(player, player->volume);
        player->volume = 0;
    });
}

} // namespace tapfall
