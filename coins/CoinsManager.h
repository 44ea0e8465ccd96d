#pragma once
// The coin wallet: the game's one persistent coin balance, shown on a text label and stored
// under "PlayerCoins" at every change, with the panels that report a payment.

#include "engine/registry.h"
#include "engine/ui.h"

#include <string>

namespace tapfall {

class CoinsManager : public Script {
public:
    Ref<TextLabel> coinsText;
    Ref<SceneObject> poorUI;
    Ref<SceneObject> UI500;
    Ref<SceneObject> UIclose;
    std::string tagToDestroy = "Block";

    static constexpr const char* kCoinsKey = "PlayerCoins";

    // The instance accessor: the remembered wallet, else the first active one of the loaded
    // scenes, else a new wallet on a new object "CoinsManager".
    static CoinsManager& Instance(Game& game);
    // The remembered wallet as it is: possibly none, or destroyed with an earlier scene.
    static Ref<CoinsManager> GetInstance(Game& game);

    void AddCoins(int amount);
    bool DeductCoins(int amount);
    bool HasEnoughCoins(int cost) const;
    int GetPlayerCoins();
    void SaveCoins();
    void OnButtonClick1000();
    void F500();
    void F10000();
    void DeductCoinsOnClick(int amount);
    void SwitchUI();
    void SwitchUI2();
    void CloseUIElement();
    void CloseUI500();
    void OnGameCompleted();
    void ClearAllStates();

    int balance() const { return playerCoins; }

    void onStart() override;
    static void describe(ClassBuilder<CoinsManager>& c);

private:
    void SavePlayerCoins(int coins);
    void UpdateCoinsText(int coins);
    void setBalance(int coins);
    Routine CloseUIAfterDelay();

    int playerCoins = 0;
};

} // namespace tapfall
