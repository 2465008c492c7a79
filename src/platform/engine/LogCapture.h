#pragma once

#include <memory>
#include <string>
#include <vector>

namespace spdlog::sinks {
class sink;
}

namespace citadel {

// Records every line logged while it lives (tests read the game's exact log texts through it).
class LogCapture {
public:
    LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture();

    // The messages, without time or level prefixes, in the order logged.
    std::vector<std::string> Lines() const;
    bool Contains(const std::string& text) const;
    size_t Count(const std::string& text) const;
    // Every line as "level: message\n" ("warning: ...", "error: ..."), for checks that care about the level.
    std::string Text() const;
    void Clear();

private:
    std::shared_ptr<spdlog::sinks::sink> sink;
};

}  // namespace citadel
