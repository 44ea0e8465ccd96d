/*
 * Keeps two running totals of destroyed objects, one for each counted kind, and writes a total to
 * its label whenever it changes. Callers reach the registered instance through Instance and report
 * by id; an id other than "1" or "2" changes nothing.
 */
#include "sandbox/DestructionManager.h"

#include "engine/field_codec.h"
#include "engine/game.h"

namespace tapfall {

void DestructionManager::describe(ClassBuilder<DestructionManager>& c) {
    c.field("item1Text", &DestructionManager::item1Text);
    c.field("item2Text", &DestructionManager::item2Text);
    c.state("item1Count", &DestructionManager::item1Count);
    c.state("item2Count", &DestructionManager::item2Count);
    c.op("RecordDestruction", &DestructionManager::RecordDestruction);
}
TAPFALL_REGISTER(DestructionManager)

Ref<DestructionManager>& DestructionManager::Instance(Game& game) {
    return game.classInstance<DestructionManager>();
}

void DestructionManager::onCreate() {
    game().registerInstance(*this);
}

void DestructionManager::RecordDestruction(std::string objectId) {
    if (objectId == "1") {
        ++item1Count;
        UpdateUI(item1Text, item1Count);
    } else if (objectId == "2") {
        ++item2Count;
        UpdateUI(item2Text, item2Count);
    }
}

void DestructionManager::UpdateUI(const Ref<TextLabel>& label, int count) {
    // The count has already gone up by now, so a missing label loses no tally. Until the first
    // count the label keeps the text it had.
    if (TextLabel* shown = label.get()) shown->text = std::to_string(count);
}

} // namespace tapfall
