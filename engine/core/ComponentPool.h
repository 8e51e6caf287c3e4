// Engine::ComponentPool: the memory of components, kept together by size so per-frame loops over them stay in
// cache.
#pragma once

#include <cstddef>

namespace Engine {

// Hands out component memory from slabs, one free list per size class (16-byte steps up to 1 KiB;
// larger components use the global heap). Components made one after another lie next to each
// other, so the frame loop's walk over thousands of behaviours reads memory in order instead of
// chasing pointers across the heap. Memory goes back to its free list, never to the system.
// Thread-safe. Under the address sanitizer every block comes from the global heap, so use after
// free of a component is still caught.
class ComponentPool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size) noexcept;
};

} // namespace Engine
