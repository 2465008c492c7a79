/*
 * Keeps saved games as files in one folder, one file per name. Read, Write and Open return an
 * empty string on success and otherwise a message to show. They all pass the name through Refusal
 * before touching the disk, and Write also goes through Open, so the folder exists before the
 * first file is written. Newest lists what is there by modification time and gives an empty list
 * when there is no folder.
 */
#include "platform/local/CloudFolder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace citadel {
namespace {

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace

std::string CloudFolder::Refusal(const std::string& name) const {
    if (folder.empty()) return "there is no cloud folder";
    if (name.empty() || name.size() > 100) return "a saved game needs a name of 1 to 100 characters";
    // The name becomes part of a file path, so dots and slashes are refused: "../x" fails here.
    // The length test above has already ruled out an empty name, which `front()` below needs.
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
               c == '-';
    });
    if (!plain || name.front() == ' ')
        return "the saved game name \"" + name + "\" may hold only letters, digits, _ and -";
    return "";
}

std::string CloudFolder::Open(const std::string& name) const {
    if (std::string refusal = Refusal(name); !refusal.empty()) return refusal;
    std::error_code error;
    // A folder that already exists is no error here, so Open can run before every write.
    std::filesystem::create_directories(folder, error);
    if (error) return "cannot make the cloud folder " + Quoted(folder) + ": " + error.message();
    if (!std::filesystem::is_directory(folder, error)) return "the cloud folder " + Quoted(folder) + " is not a folder";
    return "";
}

std::string CloudFolder::Read(const std::string& name, std::vector<uint8_t>& data) const {
    data.clear();
    if (std::string refusal = Refusal(name); !refusal.empty()) return refusal;
    const std::filesystem::path file = FileOf(name);
    std::error_code error;
    // A game that was never saved is not a failure: the result is an empty message with `data`
    // left empty.
    if (!std::filesystem::exists(file, error))
        return error ? "cannot look for " + Quoted(file) + ": " + error.message() : "";
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return "cannot read " + Quoted(file) + ": " + error.message();
    // Checked before the buffer is sized, so an oversized file costs no memory; a file of exactly
    // `largestGame` bytes still passes.
    if (size > largestGame) return Quoted(file) + " is too large to be a saved game";
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot read " + Quoted(file) + ": " + std::strerror(errno);
    data.resize(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size))) {
        data.clear();
        return "cannot read " + Quoted(file) + ": it ended early";
    }
    return "";
}

std::string CloudFolder::Write(const std::string& name, const std::vector<uint8_t>& data) const {
    if (std::string problem = Open(name); !problem.empty()) return problem;
    const std::filesystem::path file = FileOf(name);
    // The data goes to a second file beside the real one and is renamed over it at the end, so a
    // write that fails halfway leaves the previous save as it was. The process id keeps two
    // running processes from writing to the same temporary file.
    const std::filesystem::path fresh = file.string() + ".new-" + std::to_string(getpid());
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write " + Quoted(fresh) + ": " + std::strerror(errno);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        // Closed by hand because buffered bytes may reach the disk only now, and a full disk would
        // otherwise go unnoticed until after the check.
        out.close();
        if (out.fail()) {
            std::error_code ignored;
            std::filesystem::remove(fresh, ignored);
            return "cannot write " + Quoted(fresh) + ": the disk refused it";
        }
    }
    std::error_code error;
    std::filesystem::rename(fresh, file, error);
    if (error) {
        // A separate code, so that the cleanup does not overwrite the rename's error, which the
        // message reports.
        std::error_code ignored;
        std::filesystem::remove(fresh, ignored);
        return "cannot replace " + Quoted(file) + ": " + error.message();
    }
    return "";
}

std::vector<std::string> CloudFolder::Newest(int count) const {
    std::vector<std::pair<std::filesystem::file_time_type, std::string>> games;
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) return {};
    // Stepped with error codes: a file vanishing while the folder is listed ends the list instead of throwing.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().extension() != extension || !entry->is_regular_file(error)) continue;
        games.emplace_back(entry->last_write_time(error), entry->path().stem().string());
    }
    std::sort(games.begin(), games.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> names;
    for (const auto& game : games)
        if (static_cast<int>(names.size()) < count) names.push_back(game.second);
    return names;
}

}  // namespace citadel
