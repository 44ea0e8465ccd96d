// The memory objects and components are made in: every allocation, of any size, stays whole
// and aligned while others of every size are made and freed around it, and freed memory is
// used again.

#include "engine/entity_memory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace tapfall::testing {
namespace {

struct Allocation {
    unsigned char* bytes;
    std::size_t size;
    unsigned char fill;
};

Allocation make(std::size_t size, unsigned char fill) {
    auto* bytes = static_cast<unsigned char*>(entity_memory::allocate(size));
    std::memset(bytes, fill, size);
    return {bytes, size, fill};
}

bool whole(const Allocation& a) {
    for (std::size_t i = 0; i < a.size; ++i)
        if (a.bytes[i] != a.fill) return false;
    return true;
}

TEST(EntityMemory, AllocationsOfEverySizeStayWholeAndAlignedThroughFreesAndReuse) {
    // Sizes from one byte to past the largest made in blocks, many of each, so that blocks
    // fill and new ones begin.
    std::vector<Allocation> live;
    unsigned char fill = 1;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t size = 1; size <= 700; size += 13)
            for (int i = 0; i < 40; ++i)
                live.push_back(make(size, fill++));
        // Every other one freed, then as many made again in the memory just freed.
        std::vector<Allocation> kept;
        std::size_t freed = 0;
        for (std::size_t i = 0; i < live.size(); ++i) {
            if (i % 2 == 0) {
                kept.push_back(live[i]);
            } else {
                entity_memory::release(live[i].bytes, live[i].size);
                ++freed;
            }
        }
        live = std::move(kept);
        for (std::size_t i = 0; i < freed; ++i)
            live.push_back(make(1 + i % 700, fill++));
    }
    for (const Allocation& a : live) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a.bytes) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u);
        EXPECT_TRUE(whole(a)) << "an allocation of " << a.size << " bytes was overwritten";
    }
    for (const Allocation& a : live)
        entity_memory::release(a.bytes, a.size);
}

TEST(EntityMemory, FreedMemoryIsTheNextOfItsSizeToBeUsed) {
    if (!entity_memory::kInBlocks) GTEST_SKIP() << "plain heap allocations under the sanitizer";
    void* first = entity_memory::allocate(72);
    entity_memory::release(first, 72);
    void* again = entity_memory::allocate(72);
    EXPECT_EQ(again, first);
    entity_memory::release(again, 72);
}

} // namespace
} // namespace tapfall::testing
