// The command line as a careless player types it: the input is the arguments, separated by NUL bytes. Only the
// parsing runs; what a valid line asks for is played by the tests. A line is refused when the parser prints what is
// wrong with it and returns an error code.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "FuzzTally.h"
#include "app/CommandLine.h"

// Every refused line prints why; the sanitizers write their reports past the streams, so these can go.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::cout.rdbuf(nullptr);
    std::cerr.rdbuf(nullptr);
    citadel::fuzz::FuzzTally::Start("command_line");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments{"citadel"};
    std::string argument;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] != 0) {
            argument += static_cast<char>(data[i]);
            continue;
        }
        arguments.push_back(argument);
        argument.clear();
    }
    arguments.push_back(argument);
    std::vector<char*> argv;
    for (std::string& each : arguments) argv.push_back(each.data());
    citadel::LaunchRequest request;
    citadel::fuzz::FuzzTally::Count(citadel::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), request) <=
                                    0);
    return 0;
}
