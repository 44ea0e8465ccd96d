/*
 * Exposes one operation by name, which deactivates the referenced object; the null test covers a
 * reference left unset.
 */
#include "panels/UIClose.h"

#include "engine/field_codec.h"

namespace tapfall {

void UIClose::describe(ClassBuilder<UIClose>& c) {
    c.field("UIClose2", &UIClose::UIClose2).required();
    c.op("CloseUIElement", &UIClose::CloseUIElement);
}
TAPFALL_REGISTER(UIClose)

void UIClose::CloseUIElement() {
    if (UIClose2) UIClose2->setActive(false);
}

} // namespace tapfall
