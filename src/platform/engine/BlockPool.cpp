#include "platform/engine/BlockPool.h"

#include <new>

namespace citadel {

void* BlockPool::Allocate(std::size_t size) {
    const std::size_t sizeClass = (size + kGranule - 1) / kGranule;
    if (sizeClass == 0 || sizeClass > kClasses) return ::operator new(size);
    FreeBlock*& head = freeLists[sizeClass - 1];
    if (!head) return ::operator new(sizeClass* kGranule);
    FreeBlock* block = head;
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
}

}  // namespace citadel
