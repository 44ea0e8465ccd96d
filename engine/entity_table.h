#pragma once
// The entity table: a slot and a generation for every live scene object and component. A
// reference (Ref) holds a slot and the generation it saw; releasing an entity moves its
// slot's generation on, so that every reference to it tests as missing from then on, and the
// slot is used again for a later entity.

#include "engine/entity.h"

#include <cstdint>
#include <vector>

namespace tapfall {

class EntityTable {
public:
    explicit EntityTable(Game& game) : game_(game) {}

    // Gives the entity a slot of this table and its game. Inline, as the release: a scene
    // load or unload does one of each per object and component.
    void add(Entity& entity) {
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
    void release(Entity& entity) {
        Slot& slot = slots_[entity.handle_.slot];
        slot.entity = nullptr;
        if (++slot.generation == 0) slot.generation = 1;
        freeSlots_.push_back(entity.handle_.slot);
    }
    // The live entity a handle names, or nullptr.
    Entity* at(Handle handle) const {
        if (handle.generation == 0 || handle.slot >= slots_.size()) return nullptr;
        const Slot& slot = slots_[handle.slot];
        return slot.generation == handle.generation ? slot.entity : nullptr;
    }

private:
    struct Slot {
        Entity* entity = nullptr;
        std::uint32_t generation = 1;
    };

    Game& game_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
};

} // namespace tapfall
