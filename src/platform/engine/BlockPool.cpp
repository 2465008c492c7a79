#include "platform/engine/BlockPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A parked block reads as freed memory to the sanitizer, so a frame used after its routine ended is still caught.
#define CITADEL_PARK(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define CITADEL_UNPARK(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define CITADEL_PARK(block, size) ((void)(block), (void)(size))
#define CITADEL_UNPARK(block, size) ((void)(block), (void)(size))
#endif

namespace citadel {

void* BlockPool::Allocate(std::size_t size) {
    const std::size_t sizeClass = (size + kGranule - 1) / kGranule;
    if (sizeClass == 0 || sizeClass > kClasses) return ::operator new(size);
    FreeBlock*& head = freeLists[sizeClass - 1];
    if (!head) return ::operator new(sizeClass* kGranule);
    FreeBlock* block = head;
    CITADEL_UNPARK(block, sizeClass * kGranule);
    head = block->next;
    return block;
}

void BlockPool::Release(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t sizeClass = (size + kGranule - 1) / kGranule;
    if (sizeClass == 0 || sizeClass > kClasses) {
        ::operator delete(block);
        return;
    }
    FreeBlock*& head = freeLists[sizeClass - 1];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = head;
    head = freed;
    CITADEL_PARK(freed, sizeClass * kGranule);
}

}  // namespace citadel
