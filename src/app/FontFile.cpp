/*
 * Locates the font file by asking fontconfig first and trying a fixed path second. Either way the
 * path is checked to exist before it is returned, and an empty string means that neither source
 * had one.
 */
#include "app/FontFile.h"

#include <filesystem>

#include <fontconfig/fontconfig.h>

namespace citadel {

std::string FontFile::Find() {
    std::string path = AskFontconfig();
    if (path.empty() && std::filesystem::exists(kDebianPath)) path = kDebianPath;
    return path;
}

// A private configuration, destroyed afterwards, so that the lookup leaves nothing of fontconfig behind.
std::string FontFile::AskFontconfig() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return "";
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        // The string belongs to the matched pattern, so it is copied into `path` before that
        // pattern is destroyed.
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            std::filesystem::exists(reinterpret_cast<char*>(file)))
            path = reinterpret_cast<char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
}

}  // namespace citadel
