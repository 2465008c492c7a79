/*
 * Holds the current preference store in one non-owning static pointer; destroying a store that was
 * already replaced leaves its successor current.
 */
#include "platform/PrefStore.h"

namespace citadel {
namespace {

PrefStore*& CurrentStore() {
    static PrefStore* store = nullptr;
    return store;
}

}  // namespace

PrefStore::~PrefStore() {
    if (CurrentStore() == this) CurrentStore() = nullptr;
}

PrefStore* PrefStore::Current() { return CurrentStore(); }

void PrefStore::SetCurrent(PrefStore* store) { CurrentStore() = store; }

}  // namespace citadel
