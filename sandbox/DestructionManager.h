#pragma once
// The tally manager: how many objects of kind "1" and of kind "2" have been destroyed since
// the scene was loaded, each shown on its own label. A registered instance: a second one
// removes its object.

#include "engine/registry.h"
#include "engine/ui.h"

#include <string>

namespace tapfall {

class DestructionManager : public Script {
public:
    Ref<TextLabel> item1Text;
    Ref<TextLabel> item2Text;

    // The class-wide field of the registered tally manager.
    static Ref<DestructionManager>& Instance(Game& game);

    void RecordDestruction(std::string objectId);

    void onCreate() override;
    static void describe(ClassBuilder<DestructionManager>& c);

private:
    static void UpdateUI(const Ref<TextLabel>& label, int count);

    int item1Count = 0;
    int item2Count = 0;
};

} // namespace tapfall
