#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/RemoteConfigService.h"

namespace citadel {

// Remote configuration on this machine: the fetch reads a JSON object of strings from a file (by default
// <dataDir>/remote_config.json) on a worker thread, as the online service answers in the background. A missing or
// broken file is a failed fetch: the values stay what they were (the defaults on a fresh start).
class LocalRemoteConfig final : public RemoteConfigService {
public:
    static constexpr const char* fileName = "remote_config.json";

    explicit LocalRemoteConfig(std::filesystem::path file) : file(std::move(file)) {}
    // Waits for the worker threads: their continuations must not outlive the service.
    ~LocalRemoteConfig() override;

    void CheckDependencies(std::function<void(_DependencyStatus)> done) override;
    void SetDefaults(const std::map<std::string, std::string>& values) override;
    void Fetch(double cacheExpirationSeconds, std::function<void(_FetchOutcome)> done) override;
    FetchInfo Info() const override;
    bool ActivateFetched() override;
    std::string GetString(const std::string& key) const override;

private:
    // Runs on a worker thread: reads the file and records the outcome.
    _FetchOutcome ReadFile();

    std::filesystem::path file;
    mutable std::mutex mutex;  // guards everything below: the main loop and the workers both read and write it
    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> fetched;
    std::map<std::string, std::string> active;
    bool fetchWaiting = false;
    FetchInfo info;
    std::vector<std::jthread> workers;
};

}  // namespace citadel
