/*
 * Holds the current save store in one non-owning static pointer, which the destructor clears only
 * if it still names this store.
 */
#include "platform/SaveStore.h"

namespace citadel {
namespace {

SaveStore*& CurrentStore() {
    static SaveStore* store = nullptr;
    return store;
}

}  // namespace

SaveStore::~SaveStore() {
    if (CurrentStore() == this) CurrentStore() = nullptr;
}

SaveStore* SaveStore::Current() { return CurrentStore(); }

void SaveStore::SetCurrent(SaveStore* store) { CurrentStore() = store; }

}  // namespace citadel
