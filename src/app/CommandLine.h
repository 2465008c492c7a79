#pragma once

namespace citadel {

// Parses the arguments and runs what they ask for; returns the process exit code.
int RunCommandLine(int argc, char** argv);

}  // namespace citadel
