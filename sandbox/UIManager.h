#pragma once
// The message line: shows a message on its label and clears the label 2 seconds later. A
// registered instance: a second one removes its object.

#include "engine/registry.h"
#include "engine/ui.h"

#include <string>

namespace tapfall {

class UIManager : public Script {
public:
    Ref<TextLabel> messageText;

    // The class-wide field of the registered message line.
    static Ref<UIManager>& Instance(Game& game);

    void ShowMessage(std::string message);

    void onCreate() override;
    static void describe(ClassBuilder<UIManager>& c);

private:
    Routine ClearMessageAfterDelay();
};

} // namespace tapfall
