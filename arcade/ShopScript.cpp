/*
 * Runs the shop panel from its buttons and passes the chosen look to the GameManager. onCreate
 * registers the shop in the class-wide field; onStart writes the points label and adds the
 * listeners that open the panel, close it or choose the animal look. The look itself is kept in
 * the manager, not here.
 */
#include "arcade/ShopScript.h"

#include "arcade/GameManager.h"
#include "engine/field_codec.h"
#include "engine/game.h"

#include <string>

namespace tapfall {

void ShopScript::describe(ClassBuilder<ShopScript>& c) {
    c.field("totalPoint", &ShopScript::totalPoint).required();
    c.field("shopPanel", &ShopScript::shopPanel).required();
    c.field("shopCloseBtn", &ShopScript::shopCloseBtn).required();
    c.field("animalBtn", &ShopScript::animalBtn).required();
    // These three are not marked required, unlike the buttons that onStart uses.
    c.field("footballBtn", &ShopScript::footballBtn);
    c.field("pokeballBtn", &ShopScript::pokeballBtn);
    c.field("poolballBtn", &ShopScript::poolballBtn);
    c.field("shopBtn", &ShopScript::shopBtn).required();
}
TAPFALL_REGISTER(ShopScript)

Ref<ShopScript>& ShopScript::instance(Game& game) {
    return game.classInstance<ShopScript>();
}

void ShopScript::onCreate() {
    Ref<ShopScript>& registered = instance(game());
    if (!registered) registered = this;
}

void ShopScript::onStart() {
    // Written once: the label does not follow later changes of the points.
    totalPoint->text = "Point " + std::to_string(GameManager::instance(game())->points);
    shopBtn->addListener(*this, [this] { OpenShop(); });
    shopCloseBtn->addListener(*this, [this] { CloseShop(); });
    animalBtn->addListener(*this, [this] { ChooseAnimal(); });
}

void ShopScript::OpenShop() {
    shopPanel->setActive(true);
}

void ShopScript::CloseShop() {
    shopPanel->setActive(false);
}

void ShopScript::ChooseAnimal() {
    GameManager& manager = *GameManager::instance(game());
    // Style 0 is the animal look. When it is already set there is nothing to save, and the panel
    // stays open.
    if (manager.textureStyle == 0) return;
    manager.textureStyle = 0;
    // Save comes after the assignment so that the new style is what the manager holds when it
    // saves.
    manager.Save();
    shopPanel->setActive(false);
}

} // namespace tapfall
