#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace citadel::fuzz {

// A content root of its own for the fuzzing process, made on the first call and the content root from then on:
// the game's templates and databases are linked in, so that fuzzed files can name real ones; the fuzzer writes
// its inputs beside them. Removed when the process ends.
const std::filesystem::path& FuzzRoot();

// Writes one input to `file`, replacing what was there.
void WriteInput(const std::filesystem::path& file, const uint8_t* data, size_t size);

// Turns the game's log off: every refused input would otherwise log a line. (What the command line prints is
// closed by the fuzzer's -close_fd_mask.)
void Silence();

}  // namespace citadel::fuzz
