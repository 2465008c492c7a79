// Templates as a hostile author writes them, loaded afresh each time (setting the root drops the loaded ones)
// and copied into a scene, as a battle copies a tower or a creep.
#include <cstddef>
#include <cstdint>

#include "FuzzContent.h"
#include "FuzzTally.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

citadel::Engine& FuzzEngine() {
    static citadel::Engine engine;
    return engine;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    citadel::fuzz::Silence();
    citadel::fuzz::FuzzTally::Start("template");
    citadel::fuzz::FuzzRoot();
    FuzzEngine().Scenes().CreateScene("Fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    citadel::Engine& engine = FuzzEngine();
    citadel::fuzz::WriteInput(citadel::fuzz::FuzzRoot() / "prefabs" / "Fuzz.json", data, size);
    citadel::Content::SetRoot(citadel::fuzz::FuzzRoot());
    citadel::GameObject* original = nullptr;
    const bool loaded = citadel::Content::LoadTemplate("Fuzz", original).empty();
    citadel::fuzz::FuzzTally::Count(loaded);
    if (loaded) {
        const citadel::Ref<citadel::GameObject> copy = &citadel::Instantiate(*original);
        engine.Frame(1.0f / 60.0f);
        if (copy) citadel::DestroyImmediate(*copy);  // unless it destroyed itself
    }
    return 0;
}
