/*
 * Sells and applies looks, with the store holding what is owned and the manager's textureStyle
 * holding what is worn. Creation copies the stored look to the manager, and from then on the
 * copying runs the other way: each frame writes a changed textureStyle back to the store. Choose
 * therefore sets only the manager's value and leaves the saving of it to onFrame. Labels are
 * rewritten when the points or look shown last differ from the manager's.
 */
#include "arcade/ArcadeLooks.h"

#include "arcade/ArcadeRewards.h"
#include "arcade/GameManager.h"
#include "engine/errors.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/preferences_store.h"

namespace tapfall {

void ArcadeLooks::describe(ClassBuilder<ArcadeLooks>& c) {
    c.field("lookButtons", &ArcadeLooks::lookButtons);
    c.field("prices", &ArcadeLooks::prices);
    c.field("names", &ArcadeLooks::names);
    c.field("lookLabels", &ArcadeLooks::lookLabels);
    c.field("animalsName", &ArcadeLooks::animalsName);
    c.field("animalsLabel", &ArcadeLooks::animalsLabel);
    c.field("pointsText", &ArcadeLooks::pointsText);
    c.field("needMessage", &ArcadeLooks::needMessage);
    c.field("needText", &ArcadeLooks::needText);
    c.op("Choose", &ArcadeLooks::Choose);
}
TAPFALL_REGISTER(ArcadeLooks)

bool ArcadeLooks::owned(int look) const {
    // Look 2 is owned when the key ArcadeLookOwned2 holds 1; a missing key reads as 0, not owned.
    return store().getInt(kOwnedKeyPrefix + std::to_string(look), 0) == 1;
}

void ArcadeLooks::onCreate() {
    // Before the animals start, so that the first copies already show the look in use. A look
    // that is not owned (a store from elsewhere) is not put on.
    GameManager* manager = GameManager::instance(game()).get();
    // With no stored look, the manager keeps the textureStyle it already has.
    if (!manager || !store().hasKey(kLookKey)) return;
    const int look = store().getInt(kLookKey, 0);
    // With three buttons, looks 1 to 3 pass if they are owned; 0 needs no ownership.
    if (look == 0 || (look > 0 && look <= static_cast<int>(lookButtons.size()) && owned(look)))
        manager->textureStyle = look;
}

void ArcadeLooks::onStart() {
    for (std::size_t i = 0; i < lookButtons.size(); ++i)
        at(lookButtons, i)->addListener(*this, [this, i] { Choose(static_cast<int>(i)); });
    showLabels();
}

void ArcadeLooks::onFrame() {
    const GameManager* manager = GameManager::instance(game()).get();
    if (!manager) return;
    // The shop's own animal choice changes the look too: the store follows the manager.
    if (store().getInt(kLookKey, 0) != manager->textureStyle) {
        store().setInt(kLookKey, manager->textureStyle);
        store().save();
    }
    if (manager->points != shownPoints_ || manager->textureStyle != shownLook_) showLabels();
}

void ArcadeLooks::showLabels() {
    const GameManager* manager = GameManager::instance(game()).get();
    if (!manager) return;
    shownPoints_ = manager->points;
    shownLook_ = manager->textureStyle;
    pointsText->text = "积分 Points " + std::to_string(shownPoints_);
    if (TextLabel* label = animalsLabel.get())
        label->text = animalsName + " · " + (shownLook_ == 0 ? "使用中 In use" : "免费 Free");
    for (std::size_t i = 0; i < lookLabels.size(); ++i) {
        const int look = static_cast<int>(i) + 1;
        // In use is tested before owned, because a bought look that is worn is both.
        const std::string state = shownLook_ == look ? "使用中 In use"
                                  : owned(look)      ? "已有 Owned"
                                                     : std::to_string(at(prices, i)) + " 分 pts";
        at(lookLabels, i)->text = at(names, i) + " · " + state;
    }
}

void ArcadeLooks::Choose(int button) {
    GameManager* manager = GameManager::instance(game()).get();
    if (!manager) return;
    const int look = button + 1;
    if (!owned(look)) {
        const int price = at(prices, static_cast<std::size_t>(button));
        const int points = ArcadeRewards::storedPoints(store());
        // A balance equal to the price is enough. With 30 points and a price of 50, the message
        // asks for 20 more.
        if (points < price) {
            needText->text = "还差 " + std::to_string(price - points) + " 分 " +
                             std::to_string(price - points) + " more points needed";
            // Shown again from hidden, so that its own close starts over.
            needMessage->setActive(false);
            needMessage->setActive(true);
            return;
        }
        // Set but not yet saved: storePoints saves the store, so the ownership and the lowered
        // balance go out in the same save.
        store().setInt(kOwnedKeyPrefix + std::to_string(look), 1);
        ArcadeRewards::storePoints(store(), manager, points - price);
    }
    // Reached both by a look just paid for and by one owned before, which costs nothing.
    manager->textureStyle = look;
    showLabels();
}

} // namespace tapfall
