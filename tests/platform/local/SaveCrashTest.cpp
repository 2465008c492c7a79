#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "../ScratchDirectory.h"
#include "SqliteTestFiles.h"
#include "platform/local/SqliteDatabase.h"
#include "platform/local/SqliteSaveStore.h"

namespace citadel {
namespace {

namespace fs = std::filesystem;

// CITADEL_SAVE_KILLS sets how many times (scripts/crash-test: 1000); the suite's few dozen keep it quick.
int Kills() {
    const char* text = std::getenv("CITADEL_SAVE_KILLS");
    const int kills = text ? std::atoi(text) : 0;
    return kills > 0 ? kills : 40;
}

// Saves "save <n>" = n for n = first, first + 1, ... and "last" = n, writing n to `acknowledged` once the store
// reports the save done. Never returns: it is killed.
[[noreturn]] void SaveForEver(const fs::path& dataDir, int first, int acknowledged) {
    SqliteDatabase database(dataDir);
    SqliteSaveStore store(database);
    for (int n = first;; ++n) {
        store.SaveInt(n, "save " + std::to_string(n));
        store.SaveInt(n, "last");
        if (store.SaveProblem().empty() && ::write(acknowledged, &n, sizeof n) != sizeof n) ::_exit(1);
    }
}

// The last number the child acknowledged before it died, or `before` when it acknowledged none.
int LastAcknowledged(int pipe, int before) {
    int last = before;
    for (int n; ::read(pipe, &n, sizeof n) == sizeof n;) last = n;
    return last;
}

// What is wrong with the file after a kill, given the saves acknowledged up to `last`; empty when nothing.
std::string CheckAfterKill(const fs::path& file, int last) {
    test::RawConnection raw(file);
    if (!raw.Get()) return "the file does not open";
    const std::string verdict = test::QueryText(raw.Get(), "PRAGMA integrity_check");
    if (verdict != "ok") return "integrity_check: " + verdict;
    const long long stored = test::QueryInt(raw.Get(), "SELECT value FROM save_values WHERE key = 'last'");
    // The save after the last acknowledged one may have landed just before the kill.
    if (last > 0 && stored != last && stored != last + 1) return "last is " + std::to_string(stored);
    if (last == 0) return "";  // killed before the first save: nothing was promised
    const long long count = test::QueryInt(raw.Get(), "SELECT count(*) FROM save_values WHERE key LIKE 'save %'");
    if (count < last) return std::to_string(count) + " saves of " + std::to_string(last) + " acknowledged";
    return "";
}

// A phone's game is killed at any moment (the player swipes it away, the battery dies with the process): after
// every kill the database is sound and holds every save the store reported done.
TEST(SaveCrashTest, EveryAcknowledgedSaveSurvivesAKillAtAnyMoment) {
    test::ScratchDirectory scratch;
    ASSERT_FALSE(scratch.Path().empty());
    const fs::path file = scratch.Path() / SqliteDatabase::fileName;
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> waitMicroseconds(0, 60000);
    int last = 0;
    int failures = 0;
    for (int kill = 0; kill < Kills() && failures < 3; ++kill) {
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            SaveForEver(scratch.Path(), last + 1, pipe[1]);
        }
        ::close(pipe[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(waitMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";
        last = LastAcknowledged(pipe[0], last);
        ::close(pipe[0]);
        const std::string problem = CheckAfterKill(file, last);
        EXPECT_EQ(problem, "") << "after kill " << kill;
        if (!problem.empty()) ++failures;
    }
    EXPECT_GT(last, 0) << "no save was ever acknowledged";
}

}  // namespace
}  // namespace citadel
