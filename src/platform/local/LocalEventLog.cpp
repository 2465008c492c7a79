/*
 * Turns analytics and attribution calls into JSON objects and appends them to a file, one per
 * line. The public reporting methods just build a record with its "kind" and pass it to Append,
 * which adds the time, logs the line and writes it. The constructor decides whether there is a
 * file at all. Once `failed` is set, it stays set and later records go to the debug log alone.
 */
#include "platform/local/LocalEventLog.h"

#include <chrono>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

namespace citadel {

LocalEventLog::LocalEventLog(const std::filesystem::path& dataDir) {
    // The file stays unopened, which Append takes as a sign to log without writing.
    if (dataDir.empty()) return;
    path = dataDir / fileName;
    // Append mode keeps the lines of earlier runs.
    file.open(path, std::ios::app);
    if (!file) {
        spdlog::error("Cannot write analytics to \"{}\"; the game goes on without its reports", path.string());
        failed = true;
    }
}

void LocalEventLog::LogEvent(const std::string& name) { Append({{"kind", "event"}, {"name", name}}); }

void LocalEventLog::LogEvent(const std::string& name, const std::string& parameter, int value) {
    // The inner braces make an object of one pair: parameter "stars" with value 3 is stored as
    // {"stars":3}.
    Append({{"kind", "event"}, {"name", name}, {"parameters", {{parameter, value}}}});
}

void LocalEventLog::SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
    Append({{"kind", "screen"}, {"screenName", screenName}, {"screenClass", screenClass}});
}

// The developer key is a setting of the attribution service and stays out of the log.
void LocalEventLog::Initialize(const std::string& developerKey, const std::string& appId) {
    (void)developerKey;
    Append({{"kind", "attribution"}, {"name", "initialize"}, {"appId", appId}});
}

void LocalEventLog::Start() { Append({{"kind", "attribution"}, {"name", "start"}}); }

// These records share their kind with those of Initialize and Start, so "name" tells them apart.
// An empty map is stored as an empty object.
void LocalEventLog::SendEvent(const std::string& name, const std::map<std::string, std::string>& values) {
    Append({{"kind", "attribution"}, {"name", name}, {"values", values}});
}

// The double braces matter: they make an object, to which Append can add "time", where single ones
// would make an array of two strings.
void LocalEventLog::ReportAppActivation() { Append({{"kind", "activation"}}); }

void LocalEventLog::Append(nlohmann::json record) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Seconds since the epoch with milliseconds as the fraction: 1500 ms becomes 1.5.
    record["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() / 1000.0;
    // Without an indent argument dump gives a single line, and line breaks inside strings are
    // escaped, so one record stays one line.
    const std::string line = record.dump();
    spdlog::debug("analytics: {}", line);
    if (failed || !file.is_open()) return;
    file << line << '\n';
    // Flushing after each record hands it to the system at once, so it outlives a crash of the
    // game, and lets the check below see a failed write.
    file.flush();
    if (!file) {
        spdlog::error("Cannot write analytics to \"{}\"; the game goes on without its reports", path.string());
        failed = true;
    }
}

}  // namespace citadel
