/*
 * Hands out entity slots and takes them back, reusing the most recently freed slot first and
 * growing the table only when none is free.
 */
#include "engine/entity_table.h"

namespace tapfall {

void EntityTable::add(Entity& entity) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[slot].entity = &entity;
    entity.game_ = &game_;
    entity.handle_ = {slot, slots_[slot].generation};
}

void EntityTable::release(Entity& entity) {
    Slot& slot = slots_[entity.handle_.slot];
    slot.entity = nullptr;
    // Zero is skipped when the counter wraps, because at() takes generation 0 as naming nothing.
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots_.push_back(entity.handle_.slot);
}

} // namespace tapfall
