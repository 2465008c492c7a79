// Scenes as a hostile level author writes them. A scene that loads is also woken and played for a moment:
// values that load can still break a battle.
#include <cstddef>
#include <cstdint>

#include "FuzzContent.h"
#include "FuzzTally.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"

namespace {

constexpr int kFramesPlayed = 30;

citadel::Engine& FuzzEngine() {
    static citadel::Engine engine;
    return engine;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    citadel::fuzz::Silence();
    citadel::fuzz::FuzzTally::Start("scene");
    citadel::fuzz::FuzzRoot();
    FuzzEngine().Scenes().SetSource(&citadel::Content::LoadScene);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    citadel::Engine& engine = FuzzEngine();
    citadel::fuzz::WriteInput(citadel::fuzz::FuzzRoot() / "scenes" / "Fuzz.json", data, size);
    const bool loaded = engine.Scenes().LoadSceneNow("Fuzz").empty();
    citadel::fuzz::FuzzTally::Count(loaded);
    if (loaded)
        for (int frame = 0; frame < kFramesPlayed; ++frame) engine.Frame(1.0f / 60.0f);
    engine.Scenes().UnloadAll();
    return 0;
}
