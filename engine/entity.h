#pragma once
// Entities (scene objects and their components) and the references to them. A reference is
// a slot and a generation in the game's entity table (entity_table.h): once its target is
// destroyed, the slot's generation moves on and the reference tests as missing.

#include "engine/entity_memory.h"
#include "engine/errors.h"

#include <cstdint>
#include <string>
#include <typeindex>

namespace tapfall {

class Game;

struct Handle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0; // 0: never set
    friend bool operator==(Handle, Handle) = default;
};

class Entity {
public:
    Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity() = default;

    // Objects and components are made in blocks, in creation order (see entity_memory.h);
    // deleting one through any base frees it with its own size.
    static void* operator new(std::size_t size) { return entity_memory::allocate(size); }
    static void operator delete(void* memory, std::size_t size) noexcept {
        entity_memory::release(memory, size);
    }

    Game& game() const { return *game_; }
    Handle handle() const { return handle_; }

private:
    friend class EntityTable;
    Game* game_ = nullptr;
    Handle handle_;
};

// The name a reference error uses for the type it expected.
std::string typeNameOf(std::type_index type);
Entity* resolveHandle(const Game* game, Handle handle);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) { // NOLINT: a pointer converts to a reference to it
        if (target) {
            game_ = &target->game();
            handle_ = target->handle();
        }
    }
    Ref(T& target) : Ref(&target) {} // NOLINT
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.get()) { // NOLINT
        if (!other.get()) {
            game_ = other.game_;
            handle_ = other.handle_;
        }
    }

    // The target, or nullptr when unset or destroyed.
    T* get() const { return static_cast<T*>(resolveHandle(game_, handle_)); }
    // A present target: set, and not destroyed.
    explicit operator bool() const { return get() != nullptr; }
    bool isSet() const { return handle_.generation != 0; }

    T& operator*() const { return require(); }
    T* operator->() const { return &require(); }
    T& require() const {
        if (T* target = get()) return *target;
        throwMissing();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    template <class U>
    friend class Ref;

    [[noreturn]] void throwMissing() const {
        const std::string type = typeNameOf(typeid(T));
        if (isSet())
            throw MissingReferenceError("the " + type + " it refers to has been destroyed", this);
        throw MissingReferenceError("a " + type + " reference that is not set", this);
    }

    Game* game_ = nullptr;
    Handle handle_;
};

} // namespace tapfall
