#include "platform/local/LocalRemoteConfig.h"

#include <chrono>
#include <ctime>

#include <spdlog/spdlog.h>

#include "platform/engine/JsonDocument.h"

namespace citadel {
namespace {

std::string NowText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
    return text;
}

}  // namespace

LocalRemoteConfig::~LocalRemoteConfig() {
    std::vector<std::jthread> running;
    {
        const std::lock_guard lock(mutex);
        running.swap(workers);
    }
    running.clear();  // joins
}

void LocalRemoteConfig::CheckDependencies(std::function<void(_DependencyStatus)> done) {
    const std::lock_guard lock(mutex);
    workers.emplace_back([done = std::move(done)] { done(_DependencyStatus::Available); });
}

void LocalRemoteConfig::SetDefaults(const std::map<std::string, std::string>& values) {
    const std::lock_guard lock(mutex);
    defaults = values;
}

// The file is read afresh every time whatever the cache expiration: reading it is all a fetch costs here.
void LocalRemoteConfig::Fetch(double cacheExpirationSeconds, std::function<void(_FetchOutcome)> done) {
    (void)cacheExpirationSeconds;
    const std::lock_guard lock(mutex);
    info.lastFetchStatus = _LastFetchStatus::Pending;
    workers.emplace_back([this, done = std::move(done)] { done(ReadFile()); });
}

// Read as content files are: a FIFO there would block the worker, and so the game's exit that joins it, for ever;
// a link to a device or a huge file would never end; deep nesting is refused before it is parsed.
_FetchOutcome LocalRemoteConfig::ReadFile() {
    std::map<std::string, std::string> values;
    JsonDocument document;
    const std::string label = file.string();
    std::string problem = JsonDocument::Load(file, label, document);  // names the file, and the line where it can
    if (problem.empty() && !document.root.is_object()) problem = label + ": expected one JSON object of strings";
    for (auto it = document.root.begin(); problem.empty() && it != document.root.end(); ++it) {
        if (it->is_string())
            values[it.key()] = it->get<std::string>();
        else
            problem = label + ": \"" + it.key() + "\" must be a string";
    }
    const std::lock_guard lock(mutex);
    if (!problem.empty()) {
        spdlog::warn("Remote configuration {}; keeping the values in use", problem);
        info.lastFetchStatus = _LastFetchStatus::Failure;
        info.failureReason = _FetchFailureReason::Error;
        return _FetchOutcome::Faulted;
    }
    fetched = std::move(values);
    fetchWaiting = true;
    info.lastFetchStatus = _LastFetchStatus::Success;
    info.fetchTime = NowText();
    return _FetchOutcome::Completed;
}

FetchInfo LocalRemoteConfig::Info() const {
    const std::lock_guard lock(mutex);
    return info;
}

bool LocalRemoteConfig::ActivateFetched() {
    const std::lock_guard lock(mutex);
    if (!fetchWaiting) return false;
    active = fetched;
    fetchWaiting = false;
    return true;
}

std::string LocalRemoteConfig::GetString(const std::string& key) const {
    const std::lock_guard lock(mutex);
    if (auto found = active.find(key); found != active.end()) return found->second;
    if (auto found = defaults.find(key); found != defaults.end()) return found->second;
    return "";
}

}  // namespace citadel
