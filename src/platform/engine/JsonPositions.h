#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace citadel {

// The 1-based lines of every key and value of a JSON text, keyed by JSON pointer ("/rscList/3/value"). The JSON
// library keeps no positions, so error messages get them from this second pass over the already validated text.
class JsonPositions {
public:
    static JsonPositions Scan(std::string_view text);
    // Escapes one pointer segment ('~' and '/').
    static std::string Segment(std::string_view key);

    // The line where the value at `pointer` starts, or 0 when there is none.
    int ValueLine(const std::string& pointer) const;
    // The line of the member's key (of the value for list elements and the document), or 0.
    int KeyLine(const std::string& pointer) const;

private:
    friend class JsonScanner;
    struct Lines {
        int key = 0;
        int value = 0;
    };
    std::unordered_map<std::string, Lines> lines;
};

}  // namespace citadel
