/*
 * Routes contacts and trigger entries into one method that swaps two objects, whatever the other
 * object is.
 */
#include "panels/HideAndShowOnCollision.h"

#include "engine/field_codec.h"
#include "engine/log.h"

namespace tapfall {

void HideAndShowOnCollision::describe(ClassBuilder<HideAndShowOnCollision>& c) {
    c.field("objectToHide", &HideAndShowOnCollision::objectToHide);
    c.field("objectToShow", &HideAndShowOnCollision::objectToShow);
}
TAPFALL_REGISTER(HideAndShowOnCollision)

void HideAndShowOnCollision::onContact(SceneObject&) {
    HideAndShow();
}

void HideAndShowOnCollision::onTriggerEnter(SceneObject&) {
    HideAndShow();
}

// The hide comes first: if both fields name the same object, it ends up shown.
void HideAndShowOnCollision::HideAndShow() {
    if (objectToHide) {
        objectToHide->setActive(false);
        log().info("隐藏对象：" + objectToHide->name());
    }
    if (objectToShow) {
        objectToShow->setActive(true);
        log().info("显示新对象：" + objectToShow->name());
    }
}

} // namespace tapfall
