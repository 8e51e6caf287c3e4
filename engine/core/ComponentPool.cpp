// Size-class slabs for component memory.
#include "engine/core/ComponentPool.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// Serves component memory from 64 KiB slabs, each cut up for one size class. Allocate first takes
// a block from the free list of the class, then cuts one from its current slab, and starts a new
// slab when that is used up. Free puts a block back on the list of the same class, so both must be
// given the same size. One mutex guards all classes.
#define ORVANE_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_POOL_BYPASS 1
#endif
#endif

namespace Engine {

namespace {
#ifdef ORVANE_POOL_BYPASS
constexpr bool Bypass = true;
#else
constexpr bool Bypass = false;
#endif
constexpr std::size_t Step = 16;
constexpr std::size_t Largest = 1024;
constexpr std::size_t ClassCount = Largest / Step;
constexpr std::size_t SlabBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* bump = nullptr;
    char* end = nullptr;
};

struct Pool {
    std::mutex mutex;
    std::array<SizeClass, ClassCount> classes{};
    // Slabs start on a cache line, so blocks of 64 bytes each fill one line.
    std::vector<void*> slabs;
};

Pool& ThePool() {
    // Never destroyed: components may be freed during static destruction.
    static Pool* pool = new Pool();
    return *pool;
}

std::size_t ClassOf(std::size_t size) {
    // Rounds up to whole steps and counts from zero: 1 to 16 give 0, 17 gives 1, 1024 gives 63.
    // Size 0 would wrap around, so callers sort it out first.
    return (size + Step - 1) / Step - 1;
}
} // namespace

void* ComponentPool::Allocate(std::size_t size) {
    if (Bypass || size == 0 || size > Largest)
        return ::operator new(size);
    const std::size_t index = ClassOf(size);
    const std::size_t blockBytes = (index + 1) * Step;
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    SizeClass& c = pool.classes[index];
    if (c.free) {
        FreeBlock* block = c.free;
        c.free = block->next;
        return block;
    }
    if (c.bump + blockBytes > c.end) {
        pool.slabs.push_back(::operator new (SlabBytes, std::align_val_t{64}));
        c.bump = static_cast<char*>(pool.slabs.back());
        c.end = c.bump + SlabBytes;
    }
    void* block = c.bump;
    c.bump += blockBytes;
    return block;
}

void ComponentPool::Free(void* block, std::size_t size) noexcept {
    if (!block)
        return;
    // Must be the same test as in Allocate, or a block would go back to the wrong place.
    if (Bypass || size == 0 || size > Largest) {
        ::operator delete(block);
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    SizeClass& c = pool.classes[ClassOf(size)];
    auto* free = static_cast<FreeBlock*>(block);
    // The link is written into the freed block itself, so the list needs no memory of its own.
    free->next = c.free;
    c.free = free;
}

} // namespace Engine
