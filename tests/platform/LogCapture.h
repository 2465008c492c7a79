#pragma once

#include <memory>
#include <sstream>
#include <string>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

namespace citadel::test {

// Routes the default spdlog logger into a string for the lifetime of this object, so tests can check the
// exact lines the player or a developer would read.
class LogCapture {
public:
    LogCapture() : previous(spdlog::default_logger()) {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_st>(stream);
        sink->set_pattern("%l: %v");
        auto logger = std::make_shared<spdlog::logger>("capture", sink);
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Text() const { return stream.str(); }

private:
    std::shared_ptr<spdlog::logger> previous;
    std::ostringstream stream;
};

}  // namespace citadel::test
