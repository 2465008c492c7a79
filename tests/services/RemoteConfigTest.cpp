#include "services/RemoteConfig.h"

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "../platform/ScratchDirectory.h"
#include "battle/core/BattleTestScene.h"
#include "platform/engine/LogCapture.h"
#include "platform/local/LocalRemoteConfig.h"

namespace citadel {
namespace {

// Waits, on the test's thread, for the workers to have answered the dependency check and the fetch the component
// started: they run in no particular order.
bool WaitForWorkers(const LocalRemoteConfig& service, const RemoteConfig& config) {
    for (int i = 0; i < 2000; ++i) {
        const FetchInfo info = service.Info();
        const bool fetched =
            info.lastFetchStatus == _LastFetchStatus::Failure ||
            (info.lastFetchStatus == _LastFetchStatus::Success && service.GetString("probe") == "activated");
        if (fetched && config.DependencyStatus() == _DependencyStatus::Available) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(RemoteConfigTest, TheFlagIsOnOnlyForTheExactStringTrueAndStaysOffWithoutAGoodFile) {
    struct Case {
        const char* what;
        std::optional<std::string> file;
        bool shown;
    };
    const Case cases[] = {
        {"no file: the defaults", std::nullopt, false},
        {"true", R"({"ShowText": "true", "probe": "activated"})", true},
        {"True", R"({"ShowText": "True", "probe": "activated"})", false},
        {"1", R"({"ShowText": "1", "probe": "activated"})", false},
        {"broken file", R"({"ShowText": "true", )", false},
        {"not a string", R"({"ShowText": true})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDirectory scratch;
        const std::filesystem::path file = scratch.Path() / LocalRemoteConfig::fileName;
        if (c.file) std::ofstream(file) << *c.file;
        LocalRemoteConfig service(file);
        RemoteConfigService::SetCurrent(&service);
        // A failed assertion leaves the case early: the service must not stay current after it is gone.
        const std::unique_ptr<LocalRemoteConfig, void (*)(LocalRemoteConfig*)> current(
            &service, [](LocalRemoteConfig*) { RemoteConfigService::SetCurrent(nullptr); });
        LogCapture log;
        {
            test::BattleTestScene scene;
            RemoteConfig& config = scene.Add<RemoteConfig>("RemoteConfig");
            scene.RunSeconds(0.5);
            EXPECT_FALSE(config.ShowData()) << "nothing is fetched before a second has passed";
            scene.RunSeconds(0.6);
            ASSERT_TRUE(WaitForWorkers(service, config));
            EXPECT_EQ(config.ShowData(), c.shown);
        }
        EXPECT_NE(log.Text().find("Fetching data..."), std::string::npos);
    }
}

// The fetch runs on a worker that the service joins when it goes: a file that blocks or never ends would hang the
// game's exit. Such files are a failed fetch, as a broken one is.
TEST(RemoteConfigTest, AFileThatCannotBeReadToItsEndIsAFailedFetchNotAHang) {
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* problem;
    } cases[] = {
        {"a FIFO", [](const std::filesystem::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         "not a regular file"},
        {"a link to a device",
         [](const std::filesystem::path& file) { std::filesystem::create_symlink("/dev/zero", file); },
         "not a regular file"},
        {"nested too deep",
         [](const std::filesystem::path& file) {
             std::ofstream(file) << std::string(100000, '[') << std::string(100000, ']');
         },
         "nested more than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDirectory scratch;
        const std::filesystem::path file = scratch.Path() / LocalRemoteConfig::fileName;
        c.make(file);
        LogCapture log;
        LocalRemoteConfig service(file);
        std::promise<_FetchOutcome> outcome;
        service.Fetch(0, [&outcome](_FetchOutcome done) { outcome.set_value(done); });
        std::future<_FetchOutcome> fetched = outcome.get_future();
        ASSERT_EQ(fetched.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_EQ(fetched.get(), _FetchOutcome::Faulted);
        EXPECT_NE(log.Text().find(c.problem), std::string::npos) << log.Text();
    }
}

}  // namespace
}  // namespace citadel
