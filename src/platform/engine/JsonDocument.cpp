#include "platform/engine/JsonDocument.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "platform/engine/ContentError.h"
#include "platform/engine/JsonReader.h"

namespace citadel {
namespace {

using Json = nlohmann::ordered_json;

// Content files are tens of kilobytes; anything near this is no content file, and reading it whole would only
// exhaust memory.
constexpr std::uintmax_t kLargestFile = 8 * 1024 * 1024;
// The game's deepest file nests a dozen levels. Building, scanning and printing a tree all recurse once per
// level, so a limit far above what a designer writes keeps a hostile file from running out of stack.
constexpr int kDeepestNesting = 64;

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

// The line on which brackets first nest deeper than `limit`, or 0. Brackets inside strings do not count.
int TooDeepLine(const std::string& text, int limit) {
    int depth = 0;
    int line = 1;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') ++line;
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit) return line;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return 0;
}

// The library's tree builder, told where in the tree each value lands, so that a number no double can hold
// is reported with the field it was meant for.
class LocatingParser : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    explicit LocatingParser(Json& root) : Base(root, false) {}

    bool null() { return Begin() && Base::null(); }
    bool boolean(bool value) { return Begin() && Base::boolean(value); }
    bool number_integer(number_integer_t value) { return Begin() && Base::number_integer(value); }
    bool number_unsigned(number_unsigned_t value) { return Begin() && Base::number_unsigned(value); }
    bool number_float(number_float_t value, const string_t& text) { return Begin() && Base::number_float(value, text); }
    bool string(string_t& value) { return Begin() && Base::string(value); }
    bool binary(binary_t& value) { return Begin() && Base::binary(value); }
    bool start_object(std::size_t size) {
        Begin();
        levels.push_back({false, 0, {}});
        return Base::start_object(size);
    }
    bool key(string_t& value) {
        levels.back().key = value;
        return Base::key(value);
    }
    bool end_object() {
        levels.pop_back();
        return Base::end_object();
    }
    bool start_array(std::size_t size) {
        Begin();
        levels.push_back({true, 0, {}});
        return Base::start_array(size);
    }
    bool end_array() {
        levels.pop_back();
        return Base::end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t byte, const std::string& token, const Exception& failure) {
        failedAt = byte;
        if (failure.id == kNumberOverflow) {
            Begin();
            message = token + " is too large to be a number";
            path = Path();
        } else {
            message = "malformed JSON: " + ParseProblem(failure.what());
        }
        return Base::parse_error(byte, token, failure);
    }

    size_t failedAt = 0;
    std::string message;
    std::string path;

private:
    static constexpr int kNumberOverflow = 406;
    struct Level {
        bool list;
        size_t values;  // of a list: how many have begun, the last one being current
        std::string key;
    };

    bool Begin() {
        if (!levels.empty() && levels.back().list) ++levels.back().values;
        return true;
    }

    std::string Path() const {
        std::string shown;
        for (const Level& level : levels)
            shown = level.list ? JsonReader::Element(shown, level.values - 1) : JsonReader::Member(shown, level.key);
        return shown;
    }

    std::vector<Level> levels;
};

constexpr const char* kTooLarge = "larger than 8 MB, too large for a content file";

// A FIFO would block the start for ever and a device (a link to /dev/zero) never end, so only plain files of a
// sane size are read.
std::string FileProblem(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) return "cannot read the file";
    if (!std::filesystem::is_regular_file(status)) return "not a regular file";
    if (std::filesystem::file_size(file, error) > kLargestFile) return kTooLarge;
    return "";
}

// False when the stream holds more than the limit: the file may have grown since it was measured.
bool ReadBounded(std::ifstream& stream, std::string& text) {
    char chunk[64 * 1024];
    while (stream.read(chunk, sizeof chunk) || stream.gcount() > 0) {
        text.append(chunk, static_cast<size_t>(stream.gcount()));
        if (text.size() > kLargestFile) return false;
    }
    return true;
}

}  // namespace

std::string JsonDocument::Load(const std::filesystem::path& file, std::string label, JsonDocument& out) {
    if (std::string problem = FileProblem(file); !problem.empty()) return ContentError{label, 0, "", problem}.Text();
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return ContentError{label, 0, "", "cannot read the file"}.Text();
    std::string text;
    if (!ReadBounded(stream, text)) return ContentError{label, 0, "", kTooLarge}.Text();
    if (const int line = TooDeepLine(text, kDeepestNesting); line > 0)
        return ContentError{label, line, "", "nested more than " + std::to_string(kDeepestNesting) + " levels deep"}
            .Text();
    Json root;
    LocatingParser parser(root);
    if (!Json::sax_parse(text, &parser)) {
        // The failing byte is one past the character that failed.
        const int line = LineAt(text, parser.failedAt > 0 ? parser.failedAt - 1 : 0);
        return ContentError{label, line, parser.path, parser.message}.Text();
    }
    out.root = std::move(root);
    out.positions = JsonPositions::Scan(text);
    out.label = std::move(label);
    return "";
}

}  // namespace citadel
