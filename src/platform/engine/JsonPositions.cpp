/*
 * Walks JSON text to record the line of each value and of its key, indexed by JSON Pointer path.
 * Scan starts at the root; Value hands containers to Object and Array, which call it back for
 * their contents with a longer path. All of them advance one shared cursor. Lines are counted only
 * in SkipSpace, which is enough because valid JSON strings hold no raw line breaks.
 */
#include "platform/engine/JsonPositions.h"

#include <nlohmann/json.hpp>

namespace citadel {

// A recursive descent over text the JSON library accepted; every read is still bounded by the text's end.
class JsonScanner {
public:
    JsonScanner(std::string_view text, JsonPositions& positions) : text(text), positions(positions) {
        // Steps over a UTF-8 byte order mark, which would otherwise be taken for the start of a
        // plain value and hide the root's members.
        if (text.starts_with("\xEF\xBB\xBF")) at = 3;
    }

    void Value(const std::string& pointer, int keyLine) {
        SkipSpace();
        // The root and array elements have no key and pass 0, so their key line falls back to the
        // value's line. A repeated key overwrites the earlier entry.
        positions.lines[pointer] = {keyLine > 0 ? keyLine : line, line};
        if (at >= text.size()) return;
        if (text[at] == '{') return Object(pointer);
        if (text[at] == '[') return Array(pointer);
        if (text[at] == '"') return (void)RawString();
        while (at < text.size() && std::string_view(",]} \t\r\n").find(text[at]) == std::string_view::npos) ++at;
    }

private:
    void Object(const std::string& pointer) {
        ++at;
        SkipSpace();
        while (at < text.size() && text[at] != '}') {
            const int keyLine = line;
            // Parsing the quoted token decodes its escapes, so the path uses the key as the parsed
            // tree has it.
            const std::string key = nlohmann::json::parse(RawString()).get<std::string>();
            SkipSpace();
            ++at;  // ':'
            Value(pointer + "/" + JsonPositions::Segment(key), keyLine);
            SkipSeparator();
        }
        ++at;
    }

    void Array(const std::string& pointer) {
        ++at;
        SkipSpace();
        for (size_t index = 0; at < text.size() && text[at] != ']'; ++index) {
            Value(pointer + "/" + std::to_string(index), 0);
            SkipSeparator();
        }
        ++at;
    }

    std::string_view RawString() {
        const size_t start = at++;
        while (at < text.size() && text[at] != '"') at += text[at] == '\\' ? 2 : 1;
        // Skipping an escape's two characters can overshoot the end, hence the bound. The view
        // keeps both quotes, which the key parsing in Object needs.
        at = std::min(at + 1, text.size());
        return text.substr(start, at - start);
    }

    void SkipSeparator() {
        SkipSpace();
        if (at < text.size() && text[at] == ',') ++at;
        SkipSpace();
    }

    void SkipSpace() {
        for (; at < text.size() && std::string_view(" \t\r\n").find(text[at]) != std::string_view::npos; ++at)
            if (text[at] == '\n') ++line;
    }

    std::string_view text;
    JsonPositions& positions;
    size_t at = 0;
    int line = 1;
};

JsonPositions JsonPositions::Scan(std::string_view text) {
    JsonPositions positions;
    JsonScanner(text, positions).Value("", 0);
    return positions;
}

// Escapes a key so its slashes do not read as path levels: "a/b" becomes "a~1b", and "~" becomes
// "~0" to keep the two distinct.
std::string JsonPositions::Segment(std::string_view key) {
    std::string segment;
    for (char c : key) {
        if (c == '~')
            segment += "~0";
        else if (c == '/')
            segment += "~1";
        else
            segment += c;
    }
    return segment;
}

// Lines count from 1, so 0 clearly means an unknown path.
int JsonPositions::ValueLine(const std::string& pointer) const {
    auto it = lines.find(pointer);
    return it == lines.end() ? 0 : it->second.value;
}

int JsonPositions::KeyLine(const std::string& pointer) const {
    auto it = lines.find(pointer);
    return it == lines.end() ? 0 : it->second.key;
}

}  // namespace citadel
