#pragma once
// One thing the shop sells, bought once and kept: it remembers ownership under a key of the
// store (`ownedKey`, the integer 1), shows what was bought (`shownWhenOwned`) from then on, after
// a relaunch too, and stops offering it: its button no longer takes clicks and says it is
// owned. The payment itself stays the button's own (the wallet's rule decides it);
// `NotePayment`, bound before it on the same button, lets the item see whether it was made: the
// balance fell by `price` by the end of the click. An item whose own script already remembers
// the purchase (a panel purchase, a removal) names that script's key and needs no note.

#include "coins/CoinsManager.h"
#include "engine/registry.h"
#include "engine/ui.h"

#include <string>
#include <vector>

namespace tapfall {

class ShopItem : public Script {
public:
    Ref<CoinsManager> wallet; // required with NotePayment: the wallet the button pays from
    int price = 0;
    std::string ownedKey;
    Ref<Button> button; // required
    Ref<TextLabel> buttonLabel;
    std::string ownedText = "✓ 已拥有 Owned";
    std::vector<Ref<SceneObject>> shownWhenOwned;

    void NotePayment();
    bool owned() const;

    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<ShopItem>& c);

private:
    void showOwnership();

    bool noted_ = false;
    int balanceBefore_ = 0;
    std::string offerText_; // the button's own text, shown while not owned
};

} // namespace tapfall
