#pragma once

#include "platform/SaveStore.h"
#include "platform/local/SqliteDatabase.h"
#include "platform/local/SqliteSaveStore.h"

namespace citadel::test {

// The real save store on an in-memory database, made the current store for the test's lifetime.
struct MemorySave {
    MemorySave() { SaveStore::SetCurrent(&store); }
    ~MemorySave() { SaveStore::SetCurrent(nullptr); }

    SqliteDatabase database{""};
    SqliteSaveStore store{database};
};

}  // namespace citadel::test
