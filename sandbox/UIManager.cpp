#include "sandbox/UIManager.h"

#include "engine/field_codec.h"
#include "engine/game.h"

namespace tapfall {

void UIManager::describe(ClassBuilder<UIManager>& c) {
    c.field("messageText", &UIManager::messageText);
    c.op("ShowMessage", &UIManager::ShowMessage);
}
TAPFALL_REGISTER(UIManager)

Ref<UIManager>& UIManager::Instance(Game& game) {
    return game.classInstance<UIManager>();
}

void UIManager::onCreate() {
    game().registerInstance(*this);
}

void UIManager::ShowMessage(std::string message) {
    if (!messageText) return;
    messageText->text = std::move(message);
    // Each message clears the label 2 s after it was shown, whatever the label shows by then.
    startRoutine(ClearMessageAfterDelay());
}

Routine UIManager::ClearMessageAfterDelay() {
    co_await seconds(2);
    messageText->text = "";
}

} // namespace tapfall
