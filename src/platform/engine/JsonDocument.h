#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/JsonPositions.h"

namespace citadel {

// One parsed content file: its tree (keys in file order, so "the first error" is the first in the file), the
// lines of its values and the name errors show for it.
struct JsonDocument {
    std::string label;
    nlohmann::ordered_json root;
    JsonPositions positions;

    // Reads and parses `file`; returns an empty string on success, else the error naming `label`.
    static std::string Load(const std::filesystem::path& file, std::string label, JsonDocument& out);
};

}  // namespace citadel
