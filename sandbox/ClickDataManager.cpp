/*
 * Keeps one count per label in `clickCounts`, the position in `clickCountTexts` serving as index
 * and as the number in the stored key. Counts are loaded from the store at creation; a tap then
 * raises one in memory, redraws its label and saves it at once. Moving a label to another position
 * therefore gives it another label's stored count.
 */
#include "sandbox/ClickDataManager.h"

#include "engine/errors.h"
#include "engine/field_codec.h"
#include "engine/game.h"
#include "engine/log.h"
#include "engine/preferences_store.h"

namespace tapfall {

void ClickDataManager::describe(ClassBuilder<ClickDataManager>& c) {
    c.field("clickCountTexts", &ClickDataManager::clickCountTexts).required();
    c.state("clickCounts", &ClickDataManager::clickCounts);
    c.op("RegisterClick", &ClickDataManager::RegisterClick);
    c.op("ResetClickCounts", &ClickDataManager::ResetClickCounts);
}
TAPFALL_REGISTER(ClickDataManager)

Ref<ClickDataManager> ClickDataManager::Instance(Game& game) {
    return game.classInstance<ClickDataManager>();
}

void ClickDataManager::onCreate() {
    if (!game().registerInstance(*this)) return;
    // Must precede the load, which loops over `clickCounts` and would read nothing into an empty
    // list.
    clickCounts.assign(clickCountTexts.size(), 0);
    LoadClickCounts();
}

void ClickDataManager::LoadClickCounts() {
    for (int i = 0; i < static_cast<int>(clickCounts.size()); ++i) {
        at(clickCounts, i) = store().getInt(KeyOf(i), 0);
        UpdateClickCountUI(i);
    }
}

void ClickDataManager::RegisterClick(int index) {
    // With three labels, indices 0 to 2 pass; -1 or 3 is logged and changes nothing.
    if (index < 0 || index >= static_cast<int>(clickCounts.size())) {
        log().warning("Invalid index: " + std::to_string(index));
        return;
    }
    ++at(clickCounts, index);
    UpdateClickCountUI(index);
    SaveClickCount(index);
}

void ClickDataManager::ResetClickCounts() {
    for (int i = 0; i < static_cast<int>(clickCounts.size()); ++i) {
        at(clickCounts, i) = 0;
        store().setInt(KeyOf(i), 0);
        UpdateClickCountUI(i);
    }
    // One save covers all the zeros set above.
    store().save();
}

void ClickDataManager::UpdateClickCountUI(int index) {
    at(clickCountTexts, index)->text = std::to_string(at(clickCounts, index));
}

void ClickDataManager::SaveClickCount(int index) {
    store().setInt(KeyOf(index), at(clickCounts, index));
    store().save();
}

} // namespace tapfall
