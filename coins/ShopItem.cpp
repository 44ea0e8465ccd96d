#include "coins/ShopItem.h"

#include "coins/ShownWhenOwned.h"
#include "engine/field_codec.h"
#include "engine/preferences_store.h"

namespace tapfall {

void ShopItem::describe(ClassBuilder<ShopItem>& c) {
    c.field("wallet", &ShopItem::wallet);
    c.field("price", &ShopItem::price);
    c.field("ownedKey", &ShopItem::ownedKey);
    c.field("button", &ShopItem::button).required();
    c.field("buttonLabel", &ShopItem::buttonLabel);
    c.field("ownedText", &ShopItem::ownedText);
    c.field("shownWhenOwned", &ShopItem::shownWhenOwned);
    c.op("NotePayment", &ShopItem::NotePayment);
}
TAPFALL_REGISTER(ShopItem)

bool ShopItem::owned() const {
    return ownedInStore(store(), ownedKey);
}

void ShopItem::onStart() {
    if (buttonLabel) offerText_ = buttonLabel->text;
    showOwnership();
}

void ShopItem::NotePayment() {
    noted_ = true;
    balanceBefore_ = wallet->balance();
}

// After the input step: the click and the payment it made are over.
void ShopItem::onFrame() {
    if (noted_) {
        noted_ = false;
        // Compared as wide integers: a balance near the largest one must not wrap the sum.
        const long long paid = static_cast<long long>(balanceBefore_) - wallet->balance();
        if (price > 0 && paid >= price && !owned()) {
            store().setInt(ownedKey, 1);
            store().save();
        }
    }
    showOwnership();
}

// Every frame, from the store: a wipe of the saved data offers the item again.
void ShopItem::showOwnership() {
    const bool have = owned();
    button->interactable = !have;
    if (buttonLabel) buttonLabel->text = have ? ownedText : offerText_;
    showExactly(shownWhenOwned, have);
}

} // namespace tapfall
