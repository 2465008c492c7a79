#include "platform/engine/LogCapture.h"

#include <algorithm>
#include <mutex>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

namespace citadel {
namespace {

class MemorySink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::string> lines;
    std::vector<spdlog::level::level_enum> levels;

protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        lines.emplace_back(message.payload.data(), message.payload.size());
        levels.push_back(message.level);
    }
    void flush_() override {}
};

MemorySink& AsMemory(const std::shared_ptr<spdlog::sinks::sink>& sink) { return static_cast<MemorySink&>(*sink); }

}  // namespace

LogCapture::LogCapture() : sink(std::make_shared<MemorySink>()) { spdlog::default_logger()->sinks().push_back(sink); }

LogCapture::~LogCapture() {
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

std::vector<std::string> LogCapture::Lines() const { return AsMemory(sink).lines; }

bool LogCapture::Contains(const std::string& text) const { return Count(text) > 0; }

size_t LogCapture::Count(const std::string& text) const {
    const auto& lines = AsMemory(sink).lines;
    return static_cast<size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

std::string LogCapture::Text() const {
    const MemorySink& memory = AsMemory(sink);
    std::string text;
    for (size_t i = 0; i < memory.lines.size(); ++i) {
        const auto level = spdlog::level::to_string_view(memory.levels[i]);
        text.append(level.data(), level.size()).append(": ").append(memory.lines[i]).push_back('\n');
    }
    return text;
}

void LogCapture::Clear() {
    AsMemory(sink).lines.clear();
    AsMemory(sink).levels.clear();
}

}  // namespace citadel
