#pragma once
// The tap counter manager: one counter per label, shown on its label and stored under
// "ClickCount_N" at every counted tap. A registered instance: a second one removes its object.

#include "engine/registry.h"
#include "engine/ui.h"

#include <string>
#include <vector>

namespace tapfall {

class ClickDataManager : public Script {
public:
    std::vector<Ref<TextLabel>> clickCountTexts;

    // The registered manager; missing until one is created, and once its scene has ended.
    static Ref<ClickDataManager> Instance(Game& game);
    static std::string KeyOf(int index) { return "ClickCount_" + std::to_string(index); }

    void RegisterClick(int index);
    void ResetClickCounts();

    void onCreate() override;
    static void describe(ClassBuilder<ClickDataManager>& c);

private:
    void LoadClickCounts();
    void UpdateClickCountUI(int index);
    void SaveClickCount(int index);

    std::vector<int> clickCounts;
};

} // namespace tapfall
