// The cloud-save string from the command line: a data directory's progress printed, and restored into another.
#include <gtest/gtest.h>

#include <string>

#include "app/CitadelProcess.h"
#include "platform/ScratchDirectory.h"

namespace citadel {
namespace {

using test::LastLine;
using test::RunCitadel;

// Twenty-eight zeros are the first group a new player's data directory exports.
const std::string kZeros28(28, '0');

// The single quotes keep a path with spaces in one argument, so the path itself must not contain a
// single quote.
std::string DataDir(const test::ScratchDirectory& data) { return "--data-dir '" + data.Path().string() + "'"; }

TEST(SaveStringCommandTest, AStringExportedFromOneDataDirectoryIsImportedIntoAnother) {
    const test::ScratchDirectory first;
    const test::ProcessResult fresh = RunCitadel("--export-save " + DataDir(first));
    ASSERT_EQ(fresh.exitCode, 0) << fresh.output;
    EXPECT_EQ(LastLine(fresh.output), kZeros28 + " 01 0000000000000000") << "a new player: Level 1 open, no Gear";

    // The amount follows fifteen zeros without a fixed width: 98765 makes twenty digits here, a
    // new player's 0 makes sixteen.
    const std::string carried = "0304000000100000000000005000 12 00000000000000098765";
    const test::ProcessResult imported = RunCitadel("--import-save '" + carried + "' " + DataDir(first));
    ASSERT_EQ(imported.exitCode, 0) << imported.output;
    EXPECT_EQ(LastLine(imported.output), "Restored: 98765 Gear, the campaign open up to Level 12");
    const test::ProcessResult exported = RunCitadel("--export-save " + DataDir(first));
    ASSERT_EQ(exported.exitCode, 0) << exported.output;
    EXPECT_EQ(LastLine(exported.output), carried);

    // The second directory is given the printed line rather than the literal, so the export has to
    // be importable just as it stands.
    const test::ScratchDirectory second;
    ASSERT_EQ(RunCitadel("--import-save '" + LastLine(exported.output) + "' " + DataDir(second)).exitCode, 0);
    EXPECT_EQ(LastLine(RunCitadel("--export-save " + DataDir(second)).output), carried);
}

TEST(SaveStringCommandTest, ARefusedStringExitsNonZeroWithItsReasonAndSavesNothing) {
    const test::ScratchDirectory data;
    const std::string before = LastLine(RunCitadel("--export-save " + DataDir(data)).output);
    // The second string puts a 2 at the eleventh digit, where the carried string above has an
    // accepted 1.
    const std::pair<std::string, std::string> cases[] = {
        {kZeros28 + " 09 00000000000000099999999999",
         "citadel: The Gear amount 99999999999 is more than a save can hold"},
        {"0000000000200000000000000000 09 0000000000000001", "citadel: The level of \"SlowAoe\" is 2"},
        {"hello", "citadel: The save string is too short"},
    };
    for (const auto& [text, reason] : cases) {
        const test::ProcessResult refused = RunCitadel("--import-save '" + text + "' " + DataDir(data));
        EXPECT_NE(refused.exitCode, 0);
        // Finding the reason at position 0 makes this a prefix test, so the message may go on
        // after it.
        EXPECT_EQ(LastLine(refused.output).rfind(reason, 0), 0u) << refused.output;
    }
    // All three refusals ran on this one directory, so a partial write by one of them would show
    // here.
    EXPECT_EQ(LastLine(RunCitadel("--export-save " + DataDir(data)).output), before);
    // Asking for both actions in one run must fail too.
    EXPECT_NE(RunCitadel("--export-save --import-save x " + DataDir(data)).exitCode, 0);
}

}  // namespace
}  // namespace citadel
