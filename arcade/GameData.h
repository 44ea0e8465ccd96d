#pragma once
// The arcade record: the player's settings and progress as the arcade save file holds them,
// one value per member, in the order of the file.

#include <optional>
#include <string>
#include <string_view>

namespace tapfall {

class GameData;

namespace save_file {
std::string encode(const GameData& record);
std::optional<GameData> decode(std::string_view bytes);
} // namespace save_file

class GameData {
public:
    void setIsGameStartedFirstTime(bool value);
    bool getIsGameStartedFirstTime() const;
    void setIsMusicOn(bool value);
    bool getIsMusicOn() const;
    void setShowRate(bool value);
    bool getShowRate() const;
    bool getCanShowAds() const;
    int getPoints() const;
    int getTexture() const;

    friend bool operator==(const GameData&, const GameData&) = default;

private:
    // hiScore, points, textureStyle and canShowAds have no setter: in a record they change only
    // by being read from a file.
    friend std::string save_file::encode(const GameData& record);
    friend std::optional<GameData> save_file::decode(std::string_view bytes);

    bool isGameStartedFirstTime = false;
    bool isMusicOn = false;
    int hiScore = 0;
    int points = 0;
    int textureStyle = 0;
    bool canShowAds = false;
    bool showRate = false;
};

} // namespace tapfall
