#include "engine/entity_memory.h"

#include <array>
#include <new>

namespace tapfall::entity_memory {

namespace {

// Sizes are rounded up to the alignment new gives, so every slot is aligned as new's would be.
constexpr std::size_t kGrain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr std::size_t kLargest = 512;
constexpr std::size_t kBlockBytes = 64 * 1024;

constexpr std::size_t classOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kGrain;
}

class Pool {
public:
    void* allocate(std::size_t size) {
        const std::size_t index = classOf(size);
        const std::size_t bytes = (index + 1) * kGrain;
        SizeClass& c = classes_[index];
        if (FreeSlot* slot = c.free) {
            c.free = slot->next;
            return slot;
        }
        if (static_cast<std::size_t>(c.end - c.next) < bytes) {
            c.next = new std::byte[kBlockBytes]; // never given back, see pool()
            c.end = c.next + kBlockBytes / bytes * bytes;
        }
        void* slot = c.next;
        c.next += bytes;
        return slot;
    }

    void release(void* memory, std::size_t size) noexcept {
        SizeClass& c = classes_[classOf(size)];
        c.free = new (memory) FreeSlot{c.free};
    }

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    struct SizeClass {
        FreeSlot* free = nullptr;  // the most recently freed first
        std::byte* next = nullptr; // the unused rest of this size's newest block
        std::byte* end = nullptr;
    };

    std::array<SizeClass, kLargest / kGrain> classes_{};
};

// One pool per thread, so that making and freeing take no lock. An entity freed on another
// thread than the one that made it joins that thread's free lists, which is safe because no
// block is ever given back; for the same reason a pool outlives its thread and every static's
// destructor.
Pool& pool() {
    thread_local Pool* instance = nullptr;
    if (!instance) instance = new Pool;
    return *instance;
}

bool pooled(std::size_t size) {
    return kInBlocks && size <= kLargest;
}

} // namespace

void* allocate(std::size_t size) {
    return pooled(size) ? pool().allocate(size) : ::operator new(size);
}

void release(void* memory, std::size_t size) noexcept {
    if (!memory) return;
    if (pooled(size))
        pool().release(memory, size);
    else
        ::operator delete(memory); // unsized: not every compiler declares the sized form
}

} // namespace tapfall::entity_memory
