/*
 * Builds a throwaway content directory under the system's temp path and makes it the content root.
 * The first `FuzzRoot` call constructs a single static object that creates the folders and links;
 * its destructor deletes the tree at normal exit. `WriteInput` creates no folders, so the target
 * directory must exist before it is called.
 */
#include "FuzzContent.h"

#include <unistd.h>

#include <fstream>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/engine/Content.h"

namespace citadel::fuzz {
namespace {

namespace fs = std::filesystem;

class FuzzContent {
public:
    FuzzContent()
        : base(fs::temp_directory_path() / ("citadel-fuzz-" + std::to_string(::getpid()))), root(base / "content") {
        const fs::path game = CITADEL_CONTENT_DIR;
        for (const char* folder : {"scenes", "prefabs", "DB_Citadel"}) fs::create_directories(root / folder);
        // Entries are linked one by one inside real folders, so a new file written beside them
        // lands here and not in the game's directory.
        for (const char* folder : {"prefabs", "DB_Citadel"})
            for (const fs::directory_entry& entry : fs::directory_iterator(game / folder))
                fs::create_symlink(entry.path(), root / folder / entry.path().filename());
        Content::SetRoot(root);
    }
    ~FuzzContent() {
        std::error_code ignored;
        // Removes the links themselves without following them, so the game's files stay.
        fs::remove_all(base, ignored);
    }
    FuzzContent(const FuzzContent&) = delete;
    FuzzContent& operator=(const FuzzContent&) = delete;

    // Declared before `root`, whose initialiser reads it.
    const fs::path base;
    const fs::path root;
};

}  // namespace

const std::filesystem::path& FuzzRoot() {
    static const FuzzContent content;
    return content.root;
}

void WriteInput(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void Silence() { spdlog::set_level(spdlog::level::off); }

}  // namespace citadel::fuzz
