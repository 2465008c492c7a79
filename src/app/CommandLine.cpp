#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

namespace citadel {

int RunCommandLine(int argc, char** argv) {
    CLI::App app{"Citadel, a tower-defense game"};
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }
    return 0;
}

}  // namespace citadel
