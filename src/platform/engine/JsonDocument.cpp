#include "platform/engine/JsonDocument.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/engine/ContentError.h"

namespace citadel {
namespace {

int LineAt(const std::string& text, size_t byte) {
    const size_t end = std::min(byte, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// The library's message without its "[json.exception...] parse error at line 3, column 5: " prefix, as the
// line is shown in front already.
std::string ParseProblem(const std::string& what) {
    const size_t column = what.find("column ");
    const size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

std::string JsonDocument::Load(const std::filesystem::path& file, std::string label, JsonDocument& out) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return ContentError{label, 0, "", "cannot read the file"}.Text();
    std::stringstream buffer;
    buffer << stream.rdbuf();
    const std::string text = buffer.str();
    try {
        out.root = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // `byte` is one past the character that failed.
        const int line = LineAt(text, e.byte > 0 ? e.byte - 1 : 0);
        return ContentError{label, line, "", "malformed JSON: " + ParseProblem(e.what())}.Text();
    }
    out.positions = JsonPositions::Scan(text);
    out.label = std::move(label);
    return "";
}

}  // namespace citadel
