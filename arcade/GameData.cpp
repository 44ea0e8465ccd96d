/*
 * Plain access to the arcade record, which GameManager fills through the setters before a save and
 * reads through the getters at start. hiScore has no accessor, so only the save file's encode and
 * decode reach it.
 */
#include "arcade/GameData.h"

namespace tapfall {

void GameData::setIsGameStartedFirstTime(bool value) {
    isGameStartedFirstTime = value;
}

bool GameData::getIsGameStartedFirstTime() const {
    return isGameStartedFirstTime;
}

void GameData::setIsMusicOn(bool value) {
    isMusicOn = value;
}

bool GameData::getIsMusicOn() const {
    return isMusicOn;
}

void GameData::setShowRate(bool value) {
    showRate = value;
}

bool GameData::getShowRate() const {
    return showRate;
}

bool GameData::getCanShowAds() const {
    return canShowAds;
}

int GameData::getPoints() const {
    return points;
}

int GameData::getTexture() const {
    return textureStyle;
}

} // namespace tapfall
