#pragma once

#include <string>

namespace citadel {

// Finds the interface's typeface, DejaVu Sans, on this machine.
class FontFile {
public:
    // Where Debian's fonts-dejavu-core puts it, for machines where fontconfig knows no fonts.
    static constexpr const char* kDebianPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // The file fontconfig matches to "DejaVu Sans", else `kDebianPath` when it exists, else empty.
    static std::string Find();

private:
    static std::string AskFontconfig();
};

}  // namespace citadel
