#pragma once

#include "app/LaunchRequest.h"

namespace citadel {

// Reads the arguments into `request` without running anything. Returns -1 when they ask for a run, else the exit
// code after what was printed instead (the help, or one line naming the argument that is wrong and what it may be).
int ParseCommandLine(int argc, char** argv, LaunchRequest& request);

// Parses the arguments and runs what they ask for; returns the process exit code.
int RunCommandLine(int argc, char** argv);

}  // namespace citadel
