// The remote configuration as a damaged or hostile file delivers it: each input is the fetched file. The fetch runs
// on its worker as in the game, then the values are activated and the one setting the game reads is asked for. A
// file the fetch reports as faulted (and logs why) counts as refused.
#include <cstddef>
#include <cstdint>
#include <future>

#include "FuzzContent.h"
#include "FuzzTally.h"
#include "platform/local/LocalRemoteConfig.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    citadel::fuzz::Silence();
    citadel::fuzz::FuzzTally::Start("remote_config");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = citadel::fuzz::FuzzRoot() / citadel::LocalRemoteConfig::fileName;
    citadel::fuzz::WriteInput(file, data, size);
    citadel::LocalRemoteConfig config(file);
    config.SetDefaults({{"ShowText", "false"}});
    std::promise<citadel::_FetchOutcome> fetched;
    config.Fetch(0, [&fetched](citadel::_FetchOutcome outcome) { fetched.set_value(outcome); });
    citadel::fuzz::FuzzTally::Count(fetched.get_future().get() == citadel::_FetchOutcome::Completed);
    config.ActivateFetched();
    (void)config.GetString("ShowText");
    (void)config.Info();
    return 0;
}
