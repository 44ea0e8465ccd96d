#pragma once
// The arcade manager: the state every arcade script shares through its public fields (the game
// in progress, the player's settings and progress), and the record of the arcade save file
// "GameInfo.dat" in the data directory. A registered instance kept alive across scene loads: the
// copy that comes with a reloaded scene removes its object, and the first manager stays in
// charge with its values.
//
// The first manager restores the settings from the save file when it is created (a first run
// writes the file instead), so they are in place before any script starts, and a save made
// later in the run has a record to write.

#include "arcade/CoinManager.h"
#include "arcade/GameData.h"
#include "engine/registry.h"
#include "engine/saved_file.h"

#include <optional>

namespace tapfall {

class GameManager : public Script {
public:
    bool isGameOver = false;
    int currentScore = 0;
    bool isGameStartedFirstTime = false;
    bool isMusicOn = false;
    int hiScore = 0;
    int points = 0;
    int textureStyle = 0;
    bool canShowAds = false;
    bool showRate = false;

    static constexpr const char* kSaveFileName = "GameInfo.dat";

    // The class-wide field of the registered manager.
    static Ref<GameManager>& instance(Game& game);

    // Writes the held record, with the manager's isGameStartedFirstTime, isMusicOn and showRate
    // copied into it, to the save file; nothing without a record. A save that fails is an error
    // line, and the old file stays.
    void Save();
    // Replaces the held record with the save file's; a missing, unreadable or malformed file
    // leaves it as it was. A malformed file is set aside with an error line, and one that cannot
    // be read is an error line and is never written over (engine/saved_file.h).
    void Load();

    void onCreate() override;
    void onStart() override;
    static void describe(ClassBuilder<GameManager>& c);

private:
    void InitializeVariables();
    void InitializeCoinManager();
    // The save file, in memory only when the game has no data folder.
    SavedFile& saveFile();

    std::optional<GameData> data;
    std::optional<SavedFile> file;
    Ref<CoinManager> coinManager;
};

} // namespace tapfall
