#pragma once

#include <iosfwd>
#include <string>

#include "app/HeadlessOptions.h"

namespace citadel {

// The cloud-save string from the command line: `--export-save` prints the data directory's string and
// `--import-save STRING` restores the data directory from one, with the checks the settings screen's restore makes.
// Neither writes a string the game could not read back.
class SaveStringCommand {
public:
    // Returns the reason it could not run or was refused, or an empty string once done.
    static std::string Export(const HeadlessOptions& options, std::ostream& out);
    static std::string Import(const HeadlessOptions& options, const std::string& text, std::ostream& out);
};

}  // namespace citadel
