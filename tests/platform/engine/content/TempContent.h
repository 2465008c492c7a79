#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Content.h"

namespace citadel {

// A content folder of its own for one test, made the content root while it lives. The folder is named
// "content" so error labels read as they do for the game's files.
class TempContent {
public:
    TempContent()
        : base(std::filesystem::temp_directory_path() /
               ("citadel-content-" + std::to_string(::getpid()) + "-" + std::to_string(++made))) {
        std::filesystem::create_directories(base / "content");
        Content::SetRoot(base / "content");
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;
    ~TempContent() {
        Content::SetRoot(CITADEL_CONTENT_DIR);
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }

    // Writes `text` to `<root>/<relative>`, making the folders on the way.
    void Write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path file = base / "content" / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

private:
    static inline int made = 0;
    std::filesystem::path base;
};

}  // namespace citadel
