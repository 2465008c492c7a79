// The remote configuration as a damaged or hostile file delivers it: each input is the fetched file. The fetch runs
// on its worker as in the game, then the values are activated and the one setting the game reads is asked for.
#include <cstddef>
#include <cstdint>
#include <future>

#include "FuzzContent.h"
#include "platform/local/LocalRemoteConfig.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    citadel::fuzz::Silence();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = citadel::fuzz::FuzzRoot() / citadel::LocalRemoteConfig::fileName;
    citadel::fuzz::WriteInput(file, data, size);
    citadel::LocalRemoteConfig config(file);
    config.SetDefaults({{"ShowText", "false"}});
    std::promise<void> fetched;
    config.Fetch(0, [&fetched](citadel::_FetchOutcome) { fetched.set_value(); });
    fetched.get_future().wait();
    config.ActivateFetched();
    (void)config.GetString("ShowText");
    (void)config.Info();
    return 0;
}
