/*
 * Collects log messages in memory for as long as a `LogCapture` lives. A single dispatching sink
 * in the default logger forwards messages to the registered captures; the constructor registers
 * one and the destructor takes it out. Queries read under the capture's own mutex, so other
 * threads may log meanwhile. Forwarding locks the dispatcher first and the capture second, an
 * order new code must keep.
 */
#include "platform/engine/LogCapture.h"

#include <algorithm>
#include <mutex>

#include <spdlog/sinks/sink.h>
#include <spdlog/spdlog.h>

namespace citadel {
namespace {

// Worker threads (the remote configuration's fetch, the services' writers) log while tests come and go, so a
// capture's lines are guarded by its own mutex and no capture ever edits the logger's sink list, which spdlog
// reads unguarded while logging: one dispatching sink is added once and holds the live captures instead.
class MemorySink final : public spdlog::sinks::sink {
public:
    // Copies the text, because the message only refers to the logger's buffer. Both vectors grow
    // under one lock, so `levels[i]` belongs to `lines[i]`, which `Text` relies on.
    void log(const spdlog::details::log_msg& message) override {
        const std::lock_guard lock(mutex);
        lines.emplace_back(message.payload.data(), message.payload.size());
        levels.push_back(message.level);
    }
    void flush() override {}
    void set_pattern(const std::string&) override {}
    void set_formatter(std::unique_ptr<spdlog::formatter>) override {}

    // Runs `read` with the mutex held and returns its result by value, so nothing refers to the
    // vectors after unlocking. A reader must not log, as that would come back to this same mutex.
    template <typename Reader>
    auto Read(Reader read) const {
        const std::lock_guard lock(mutex);
        return read(lines, levels);
    }
    void Clear() {
        const std::lock_guard lock(mutex);
        lines.clear();
        levels.clear();
    }

private:
    mutable std::mutex mutex;
    std::vector<std::string> lines;
    std::vector<spdlog::level::level_enum> levels;
};

class CaptureDispatch final : public spdlog::sinks::sink {
public:
    static CaptureDispatch& Installed() {
        // The static's initializer runs once even if several threads arrive together, so the sink
        // is added a single time.
        static const std::shared_ptr<CaptureDispatch> dispatch = [] {
            auto made = std::make_shared<CaptureDispatch>();
            spdlog::default_logger()->sinks().push_back(made);
            return made;
        }();
        return *dispatch;
    }

    void Add(std::shared_ptr<MemorySink> capture) {
        const std::lock_guard lock(mutex);
        captures.push_back(std::move(capture));
    }
    void Remove(const std::shared_ptr<MemorySink>& capture) {
        const std::lock_guard lock(mutex);
        captures.erase(std::remove(captures.begin(), captures.end(), capture), captures.end());
    }

    void log(const spdlog::details::log_msg& message) override {
        const std::lock_guard lock(mutex);
        // Forwarded under the lock: once `Remove` has returned, no further line reaches that
        // capture.
        for (const auto& capture : captures) capture->log(message);
    }
    void flush() override {}
    void set_pattern(const std::string&) override {}
    void set_formatter(std::unique_ptr<spdlog::formatter>) override {}

private:
    std::mutex mutex;
    std::vector<std::shared_ptr<MemorySink>> captures;
};

// The cast holds because the constructor makes every `sink` a `MemorySink`.
MemorySink& AsMemory(const std::shared_ptr<spdlog::sinks::sink>& sink) { return static_cast<MemorySink&>(*sink); }

}  // namespace

LogCapture::LogCapture() : sink(std::make_shared<MemorySink>()) {
    CaptureDispatch::Installed().Add(std::static_pointer_cast<MemorySink>(sink));
}

LogCapture::~LogCapture() { CaptureDispatch::Installed().Remove(std::static_pointer_cast<MemorySink>(sink)); }

std::vector<std::string> LogCapture::Lines() const {
    return AsMemory(sink).Read([](const auto& lines, const auto&) { return lines; });
}

bool LogCapture::Contains(const std::string& text) const { return Count(text) > 0; }

// Counts lines, not occurrences: a line holding `text` twice counts once, and an empty `text`
// matches every line.
size_t LogCapture::Count(const std::string& text) const {
    return AsMemory(sink).Read([&](const auto& lines, const auto&) {
        return static_cast<size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    });
}

std::string LogCapture::Text() const {
    return AsMemory(sink).Read([](const auto& lines, const auto& levels) {
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i) {
            const auto level = spdlog::level::to_string_view(levels[i]);
            text.append(level.data(), level.size()).append(": ").append(lines[i]).push_back('\n');
        }
        return text;
    });
}

void LogCapture::Clear() { AsMemory(sink).Clear(); }

}  // namespace citadel
