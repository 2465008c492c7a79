/*
 * Checks how the program's arguments are read, at two levels. Parse calls ParseCommandLine inside
 * the test process and returns its result, its stderr text and the filled request, which the tests
 * compare with a table of refused values and with the ends of the ranges. The screenshot path is
 * tested on the built program instead, run as a child process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CitadelProcess.h"
#include "app/CommandLine.h"
#include "platform/ScratchDirectory.h"

namespace citadel {
namespace {

using test::LastLine;
using test::ProcessResult;
using test::RunCitadel;

// exitCode is ParseCommandLine's return value: the tests expect 1 for refused arguments and -1 for
// accepted ones, so -1 is no failure here.
struct Parsed {
    int exitCode;
    std::string printed;
    LaunchRequest request;
};

Parsed Parse(std::vector<std::string> arguments) {
    // The program name goes in before any pointer is taken: inserting at the front moves the
    // strings and would leave earlier pointers stale.
    arguments.insert(arguments.begin(), "citadel");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    Parsed parsed;
    testing::internal::CaptureStderr();
    parsed.exitCode = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), parsed.request);
    parsed.printed = testing::internal::GetCapturedStderr();
    return parsed;
}

struct RefusedCase {
    std::vector<std::string> arguments;
    const char* error;
};
// Some values sit just past a type's limit: 18446744073709551616 is 2^64, one more than a 64-bit
// seed holds, and 4294967297 is 2^32 + 1, which would become 1 and pass as 1x1 if cut to 32 bits
// before the range check.
const RefusedCase refusedCases[] = {
    {{"--headless", "--scene", "A", "--seconds", "nan"}, "--seconds must be a number from 0 to 86400, not 'nan'"},
    {{"--headless", "--scene", "A", "--seconds", "inf"}, "--seconds must be a number from 0 to 86400, not 'inf'"},
    {{"--headless", "--scene", "A", "--seconds", "1e308"}, "--seconds must be a number from 0 to 86400, not '1e308'"},
    {{"--headless", "--scene", "A", "--seconds", "-1"}, "--seconds must be a number from 0 to 86400, not '-1'"},
    {{"--headless", "--scene", "A", "--seconds", "5s"}, "--seconds must be a number from 0 to 86400, not '5s'"},
    {{"--headless", "--scene", "A", "--seed", "18446744073709551616"},
     "--seed must be a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
    {{"--headless", "--scene", "A", "--seed", "-1"},
     "--seed must be a whole number from 0 to 18446744073709551615, not '-1'"},
    {{"--screenshot", "out.png", "--size", "4294967297x1"},
     "--size must be between 1x1 and 16384x16384, not '4294967297x1'"},
    {{"--screenshot", "out.png", "--size", "99999999999999999999x1"},
     "--size must be WIDTHxHEIGHT, e.g. 1280x720, not '99999999999999999999x1'"},
    {{"--screenshot", "out.png", "--size", " 12x12"}, "--size must be WIDTHxHEIGHT, e.g. 1280x720, not ' 12x12'"},
    {{"--screenshot", ""}, "--screenshot needs the name of the file to write"},
};

TEST(CommandLineTest, ValuesOutsideTheirRangeAreRefusedNamingTheRange) {
    for (const RefusedCase& c : refusedCases) {
        SCOPED_TRACE(c.arguments.back());
        const Parsed parsed = Parse(c.arguments);
        EXPECT_EQ(parsed.exitCode, 1);
        EXPECT_EQ(parsed.printed, std::string("citadel: ") + c.error + "\n");
    }
}

TEST(CommandLineTest, ValuesAtTheEndsOfTheirRangesAreTaken) {
    const Parsed parsed =
        Parse({"--screenshot", "x.png", "--seconds", "86400", "--seed", "18446744073709551615", "--size", "16384X1"});
    ASSERT_EQ(parsed.exitCode, -1) << parsed.printed;
    EXPECT_EQ(parsed.request.mode, _LaunchMode::Screenshot);
    EXPECT_EQ(parsed.request.options.seconds, 86400.0);
    EXPECT_EQ(parsed.request.options.seed, 18446744073709551615u);
    EXPECT_EQ(parsed.request.options.screenSize, glm::ivec2(16384, 1));
    EXPECT_EQ(Parse({"--headless", "--scene", "A", "--seconds", "0"}).request.options.seconds, 0.0);
}

// The picture is written after the battle; a path that cannot take it must not cost the player the battle first.
TEST(CommandLineTest, AnUnwritableScreenshotPathIsRefusedBeforeTheBattle) {
    test::ScratchDirectory folder;
    // One path lies in a folder that does not exist, the other is itself a folder.
    for (const std::string& path : {(folder.Path() / "missing" / "out.png").string(), folder.Path().string()}) {
        SCOPED_TRACE(path);
        const ProcessResult run = RunCitadel("--screenshot '" + path + "' --seconds 3600 --scene 'Level 1'");
        EXPECT_EQ(run.exitCode, 1);
        // rfind from position 0 can match only at the very start, so this is a prefix test; the
        // reason after the colon is not compared.
        EXPECT_EQ(LastLine(run.output).rfind("citadel: cannot write the screenshot to '" + path + "': ", 0), 0u)
            << run.output;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));
}

}  // namespace
}  // namespace citadel
