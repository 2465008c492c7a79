// The cloud-save string as another device, an old version or a meddling player hands it over. A string that is
// accepted is restored into a save store and built again from it: the new string must read back as the same
// progress, or a restore would quietly turn into something else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzContent.h"
#include "FuzzTally.h"
#include "platform/local/SqliteDatabase.h"
#include "platform/local/SqliteSaveStore.h"
#include "progression/SaveString.h"

namespace {

bool SameProgress(const citadel::SaveString& a, const citadel::SaveString& b) {
    return a.levels == b.levels && a.highestLevel == b.highestLevel && a.gear == b.gear;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    citadel::fuzz::Silence();
    citadel::fuzz::FuzzTally::Start("save_string");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    citadel::SaveString parsed;
    const bool accepted = citadel::SaveString::Parse(text, parsed).empty();
    citadel::fuzz::FuzzTally::Count(accepted);
    if (!accepted) return 0;
    citadel::SqliteDatabase database("");
    citadel::SqliteSaveStore save(database);
    parsed.Restore(save, nullptr);
    citadel::SaveString again;
    if (!citadel::SaveString::Parse(citadel::SaveString::FromStore(save, parsed.highestLevel).Text(), again).empty() ||
        !SameProgress(parsed, again))
        std::abort();
    return 0;
}
