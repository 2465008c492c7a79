#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/Analytics.h"
#include "platform/Attribution.h"

namespace citadel {

// Analytics events, screen names and attribution reports of this machine: one JSON object per line appended to
// <dataDir>/analytics.jsonl, each with its kind and the time it was made. A file that cannot be written is logged
// once and the game goes on without its reports.
class LocalEventLog final : public Analytics, public Attribution {
public:
    static constexpr const char* fileName = "analytics.jsonl";

    // An empty `dataDir` keeps no file (the reports are only logged at debug level).
    explicit LocalEventLog(const std::filesystem::path& dataDir);

    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::string& parameter, int value) override;
    void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) override;

    void Initialize(const std::string& developerKey, const std::string& appId) override;
    void Start() override;
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override;
    void ReportAppActivation() override;

    const std::filesystem::path& FilePath() const { return path; }

private:
    // Adds the time to `record` and writes it as one line.
    void Append(nlohmann::json record);

    std::filesystem::path path;
    std::ofstream file;
    bool failed = false;
};

}  // namespace citadel
