/*
 * Checks how the game picks and prepares its data directory. Choose is tested as a plain function
 * of its three inputs, with a table and without touching the environment. Resolve is tested on
 * real scratch directories: it creates what is missing, makes the path absolute, and reports
 * failure through its error text. The environment and the working directory belong to the whole
 * process, so the tests that change them put the old values back.
 */
#include "platform/DataDirectory.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "ScratchDirectory.h"

namespace citadel {
namespace {

namespace fs = std::filesystem;

// The three inputs in order of precedence, and the directory they must give. An empty expected
// path means that none could be chosen.
struct ChooseCase {
    const char* name;
    const char* overrideDir;
    const char* xdgDataHome;  // null: unset
    const char* home;
    const char* expected;
};

const ChooseCase chooseCases[] = {
    {"override wins over both variables", "/games/mine", "/xdg", "/home/ann", "/games/mine"},
    {"relative override kept as given", "saves", "/xdg", "/home/ann", "saves"},
    {"XDG_DATA_HOME over HOME", "", "/xdg", "/home/ann", "/xdg/citadel"},
    {"relative XDG_DATA_HOME is ignored", "", "xdg", "/home/ann", "/home/ann/.local/share/citadel"},
    {"empty XDG_DATA_HOME counts as unset", "", "", "/home/ann", "/home/ann/.local/share/citadel"},
    {"unset XDG_DATA_HOME", "", nullptr, "/home/ann", "/home/ann/.local/share/citadel"},
    {"nothing set gives no directory", "", nullptr, nullptr, ""},
    {"empty HOME counts as unset", "", nullptr, "", ""},
};

TEST(DataDirectory, ChoosesOverrideThenXdgThenHome) {
    for (const ChooseCase& c : chooseCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DataDirectory::Choose(c.overrideDir, c.xdgDataHome, c.home), fs::path(c.expected));
    }
}

TEST(DataDirectory, ResolveCreatesMissingParents) {
    test::ScratchDirectory scratch;
    ASSERT_FALSE(scratch.Path().empty());
    fs::path wanted = scratch.Path() / "a" / "b" / "citadel";

    // The trailing slash must not survive: the path is compared with one that has none, and the
    // two would count as different.
    DataDirectory dir = DataDirectory::Resolve(wanted.string() + "/");

    ASSERT_TRUE(dir.IsReady()) << dir.Error();
    EXPECT_EQ(dir.Path(), wanted);
    EXPECT_TRUE(fs::is_directory(wanted));
    // An existing directory is just as good: the second start of the game.
    EXPECT_TRUE(DataDirectory::Resolve(wanted.string()).IsReady());
}

TEST(DataDirectory, RelativeOverrideBecomesAbsolute) {
    test::ScratchDirectory scratch;
    ASSERT_FALSE(scratch.Path().empty());
    fs::path before = fs::current_path();
    fs::current_path(scratch.Path());

    DataDirectory dir = DataDirectory::Resolve("saves");

    // The working directory is restored before the first assertion, since a failed ASSERT leaves
    // the test at once. The result must still point into the scratch directory, so it had to be
    // made absolute during the call.
    fs::current_path(before);
    ASSERT_TRUE(dir.IsReady()) << dir.Error();
    EXPECT_EQ(dir.Path(), scratch.Path() / "saves");
}

TEST(DataDirectory, ReportsAPathThatCannotBeADirectory) {
    test::ScratchDirectory scratch;
    ASSERT_FALSE(scratch.Path().empty());
    fs::path file = scratch.Path() / "taken";
    // The temporary stream closes at the end of this statement, so the file is on disk before
    // Resolve looks at it.
    std::ofstream(file) << "not a directory";

    DataDirectory onFile = DataDirectory::Resolve(file.string());
    EXPECT_FALSE(onFile.IsReady());
    EXPECT_TRUE(onFile.Path().empty());
    EXPECT_EQ(onFile.Error(), "Data directory \"" + file.string() + "\" exists but is not a directory");

    fs::path below = file / "citadel";
    DataDirectory underFile = DataDirectory::Resolve(below.string());
    EXPECT_FALSE(underFile.IsReady());
    // Only the start of the message is compared, because the reason after it varies. Searching
    // backwards from position 0 can match nowhere but at the beginning.
    EXPECT_EQ(underFile.Error().rfind("Data directory \"" + below.string() + "\" cannot be created: ", 0), 0u)
        << underFile.Error();
}

// Sets or unsets an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name(name) {
        // The old value is copied into a string, since the pointer from getenv may become invalid
        // once the variable is changed.
        if (const char* old = std::getenv(name)) previous = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        // An empty optional means the variable did not exist, which differs from an empty value;
        // it is then removed again and not set to "".
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }
    // A copy would put the old value back a second time, possibly over a newer one.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name;
    std::optional<std::string> previous;
};

TEST(DataDirectory, ResolveFromEnvironment) {
    test::ScratchDirectory scratch;
    ASSERT_FALSE(scratch.Path().empty());
    {
        // HOME can stay as it is here, because XDG_DATA_HOME takes precedence. The block ends the
        // override before the second half unsets both variables.
        ScopedVariable xdg("XDG_DATA_HOME", scratch.Path().c_str());
        DataDirectory dir = DataDirectory::Resolve("");
        ASSERT_TRUE(dir.IsReady()) << dir.Error();
        EXPECT_EQ(dir.Path(), scratch.Path() / "citadel");
    }
    ScopedVariable xdg("XDG_DATA_HOME", nullptr);
    ScopedVariable home("HOME", nullptr);
    DataDirectory none = DataDirectory::Resolve("");
    EXPECT_FALSE(none.IsReady());
    EXPECT_EQ(none.Error(), "No data directory: neither XDG_DATA_HOME nor HOME is set; pass --data-dir");
}

}  // namespace
}  // namespace citadel
