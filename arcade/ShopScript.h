#pragma once
// The arcade shop: the player's points on a label, a panel that its buttons open and close, and
// the choice of the animal look, which the manager saves.

#include "engine/registry.h"
#include "engine/ui.h"

namespace tapfall {

class ShopScript : public Script {
public:
    Ref<TextLabel> totalPoint;
    Ref<SceneObject> shopPanel;
    Ref<Button> shopCloseBtn;
    Ref<Button> animalBtn;
    // The other looks: the shop gives these no listener; the scene data decides what they do.
    Ref<Button> footballBtn;
    Ref<Button> pokeballBtn;
    Ref<Button> poolballBtn;
    Ref<Button> shopBtn;

    // The class-wide field: the first live shop; a later one does not replace it.
    static Ref<ShopScript>& instance(Game& game);

    void onCreate() override;
    void onStart() override;
    static void describe(ClassBuilder<ShopScript>& c);

private:
    void OpenShop();
    void CloseShop();
    void ChooseAnimal();
};

} // namespace tapfall
