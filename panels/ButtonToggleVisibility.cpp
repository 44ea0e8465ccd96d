/*
 * The button's listener and the registered operation both lead to ToggleVisibility, which flips
 * one flag and sets both objects from it.
 */
#include "panels/ButtonToggleVisibility.h"

#include "engine/field_codec.h"

namespace tapfall {

void ButtonToggleVisibility::describe(ClassBuilder<ButtonToggleVisibility>& c) {
    c.field("targetObject", &ButtonToggleVisibility::targetObject).required();
    c.field("newObject", &ButtonToggleVisibility::newObject);
    c.field("toggleButton", &ButtonToggleVisibility::toggleButton).required();
    c.op("ToggleVisibility", &ButtonToggleVisibility::ToggleVisibility);
    c.state("isVisible", &ButtonToggleVisibility::isVisible);
}
TAPFALL_REGISTER(ButtonToggleVisibility)

void ButtonToggleVisibility::onStart() {
    toggleButton->addListener(*this, [this] { ToggleVisibility(); });
    // The target is not touched here: it keeps its state until the first toggle.
    if (newObject) newObject->setActive(false);
}

void ButtonToggleVisibility::ToggleVisibility() {
    // Flipped before use: from true it becomes false, so newObject gets setActive(true).
    isVisible = !isVisible;
    targetObject->setActive(isVisible);
    if (newObject) newObject->setActive(!isVisible);
}

} // namespace tapfall
