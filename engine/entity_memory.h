#pragma once
// Where scene objects and components live. Each is carved, in the order it is made, from
// large blocks kept apart by size, so that the scripts of a scene lie one after another in
// memory, and so do its objects. The frame's pass over the scripts then reads memory in
// order, which the processor fetches ahead of it; as separate heap allocations, each script
// would sit between its object and the object's own allocations, and at 100,000 objects the
// pass would wait on memory at every script.
//
// Freed memory goes back to the free list of its size and is the next to be reused; the
// blocks themselves are kept for the life of the program. Sizes above a few hundred bytes
// are plain heap allocations. Safe to use from any thread, without a lock (see the source).
//
// Under AddressSanitizer every entity is a plain heap allocation instead, so that a use of a
// freed object is still caught.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define TAPFALL_PLAIN_ENTITY_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAPFALL_PLAIN_ENTITY_MEMORY 1
#endif
#endif

namespace tapfall::entity_memory {

// False under AddressSanitizer, where every entity is a plain heap allocation.
#ifdef TAPFALL_PLAIN_ENTITY_MEMORY
inline constexpr bool kInBlocks = false;
#else
inline constexpr bool kInBlocks = true;
#endif

// Memory for one entity of `size` bytes, aligned as new would align it.
void* allocate(std::size_t size);
// Gives back memory from allocate(size), with the same size.
void release(void* memory, std::size_t size) noexcept;

} // namespace tapfall::entity_memory
