#pragma once
// The looks of the arcade's shop, bought with the points that rounds earn: button i offers look
// i + 1 (the animals, look 0, are the shop's own animal choice) at its price in points. A look
// is paid once and then owned; a tap on an owned look puts it on the animals from the next
// copy that starts (the next round at the latest). The shop's labels say how many points the
// player has, what each look costs or that it is owned or in use, and how many points a look
// still needs. The look in use and the looks owned are kept in the store ("ArcadeLook",
// "ArcadeLookOwned1", ...), so they come back at the next launch.

#include "engine/registry.h"
#include "engine/ui.h"

#include <string>
#include <vector>

namespace tapfall {

class ArcadeLooks : public Script {
public:
    std::vector<Ref<Button>> lookButtons;   // button i offers look i + 1
    std::vector<int> prices;                // in points, one per button
    std::vector<std::string> names;         // one per button: "足球 Football"
    std::vector<Ref<TextLabel>> lookLabels; // one per button: the name and the price or state
    std::string animalsName;                // the shop's own look 0: "动物 Animals"
    Ref<TextLabel> animalsLabel;            // optional: its name, and free or in use
    Ref<TextLabel> pointsText;              // "积分 Points N"
    Ref<SceneObject> needMessage;           // shown when a look needs more points
    Ref<TextLabel> needText;                // on it: how many more

    static constexpr const char* kLookKey = "ArcadeLook";
    static constexpr const char* kOwnedKeyPrefix = "ArcadeLookOwned";

    void Choose(int button);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    static void describe(ClassBuilder<ArcadeLooks>& c);

private:
    bool owned(int look) const;
    void showLabels();

    int shownPoints_ = -1;
    int shownLook_ = -1;
};

} // namespace tapfall
