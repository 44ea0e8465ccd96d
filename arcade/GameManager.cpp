/*
 * Holds the arcade's shared state and moves it between the public fields, an in-memory record and
 * the save file. On creation the first manager loads the record and copies it into the fields, or
 * sets defaults and writes a first record, then makes sure a CoinManager sits on its object. Load
 * changes only the record, so the fields follow it only where InitializeVariables copies them.
 */
#include "arcade/GameManager.h"

#include "arcade/save_file.h"
#include "engine/data_folder.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/log.h"

#include <string>

namespace tapfall {

void GameManager::describe(ClassBuilder<GameManager>& c) {
    c.field("isGameOver", &GameManager::isGameOver);
    c.field("currentScore", &GameManager::currentScore);
    c.field("isGameStartedFirstTime", &GameManager::isGameStartedFirstTime);
    c.field("isMusicOn", &GameManager::isMusicOn);
    c.field("hiScore", &GameManager::hiScore);
    c.field("points", &GameManager::points);
    c.field("textureStyle", &GameManager::textureStyle);
    c.field("canShowAds", &GameManager::canShowAds);
    c.field("showRate", &GameManager::showRate);
    c.op("Save", &GameManager::Save);
    c.op("Load", &GameManager::Load);
}
TAPFALL_REGISTER(GameManager)

Ref<GameManager>& GameManager::instance(Game& game) {
    return game.classInstance<GameManager>();
}

void GameManager::onCreate() {
    // A copy that is not registered stops here, before it can read or write the save file or add a
    // coin manager.
    if (!game().registerInstance(*this)) return;
    keepAlive(object());
    InitializeVariables();
    InitializeCoinManager();
}

void GameManager::onStart() {
    if (!instance(game())) log().error("GameManager 实例为空。请确保 GameManager 正确初始化。");
}

SavedFile& GameManager::saveFile() {
    // Made on first use and kept, so reads, writes and setting aside all go through one SavedFile.
    if (!file)
        file.emplace(game().dataFolder(), kSaveFileName, "arcade save file", "going on without it",
                     &log());
    return *file;
}

void GameManager::Save() {
    // No record means nothing to encode; the other values in an existing record are written back
    // as they were read.
    if (!data) return;
    data->setIsGameStartedFirstTime(isGameStartedFirstTime);
    data->setIsMusicOn(isMusicOn);
    data->setShowRate(showRate);
    saveFile().write(save_file::encode(*data));
}

void GameManager::Load() {
    const std::optional<std::string> bytes = saveFile().read();
    if (!bytes) return;
    if (std::optional<GameData> record = save_file::decode(*bytes))
        data = *record;
    else
        saveFile().setAside("not the record of an arcade save file");
}

void GameManager::InitializeVariables() {
    Load();
    // Only a record whose flag is false is restored. One with the flag true is handled like a
    // missing one: the defaults below replace it.
    if (data && !data->getIsGameStartedFirstTime()) {
        isGameStartedFirstTime = data->getIsGameStartedFirstTime();
        isMusicOn = data->getIsMusicOn();
        points = data->getPoints();
        textureStyle = data->getTexture();
        canShowAds = data->getCanShowAds();
        showRate = data->getShowRate();
        return;
    }
    isGameStartedFirstTime = false;
    isMusicOn = true;
    hiScore = 0;
    points = 0;
    textureStyle = 0;
    canShowAds = true;
    showRate = true;
    // The record has to exist before Save, which does nothing without one.
    data.emplace();
    data->setIsGameStartedFirstTime(isGameStartedFirstTime);
    data->setIsMusicOn(isMusicOn);
    data->setShowRate(showRate);
    Save();
    Load();
}

void GameManager::InitializeCoinManager() {
    CoinManager* found = object().getComponent<CoinManager>();
    // A coin manager already on the object, from the scene data for instance, is reused, so there
    // are not two copies of the balance on it.
    coinManager = found ? found : &object().addComponent<CoinManager>();
}

} // namespace tapfall
