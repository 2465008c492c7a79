#pragma once

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <string>

namespace citadel::test {

// Runs the built game as a player's shell would and keeps what it printed.
struct ProcessResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together, as a player's terminal shows them
};

// Runs `command` through the shell, its stderr joined to its stdout.
inline ProcessResult RunShell(const std::string& command) {
    ProcessResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) result.output += buffer.data();
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline ProcessResult RunCitadel(const std::string& arguments) {
    return RunShell(std::string("'") + CITADEL_BINARY + "' " + arguments);
}

inline std::string LastLine(const std::string& text) {
    const size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return "";
    const size_t start = text.find_last_of('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

}  // namespace citadel::test
