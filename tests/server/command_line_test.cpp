// The server's command line: its help and version, every bad command line refused with the
// usage and status 2 before anything starts, a database it cannot open with status 1, and a
// stop by SIGTERM with status 0.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "server/scores_server.h"
#include "support/process.h"
#include "support/scratch_directory.h"
#include "support/wait.h"

namespace tangleroo::testing {
namespace {

using ::testing::HasSubstr;

// Runs the server program to its end with these arguments. args is a copy, so the program's path
// can be put in front without touching the caller's list.
ProcessResult scores(std::vector<std::string> args)
{
    args.insert(args.begin(), TANGLEROO_SCORES_EXECUTABLE);
    return runProcess({.args = args, .directory = {}, .environment = {}});
}

TEST(ScoresServerCommandLine, HelpsAndRefusesWhatItCannotRun)
{
    const auto help = scores({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.output, HasSubstr("--listen ADDRESS:PORT"));
    EXPECT_THAT(help.output, HasSubstr("remove ID"));
    EXPECT_THAT(scores({"--version"}).output, HasSubstr("tangleroo-scores 1."));

    const ScratchDirectory directory("tangleroo-scores-command-line");
    const std::string database = "sqlite:" + (directory / "table.db").string();
    // Each row has one thing wrong, and message is the part of the error text that tells which.
    // 70000 exceeds the largest port, 65535. Port 0 is well formed and asks the system for a free
    // one, so the rows that use it fail for another reason.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } refused[] = {
        {{"--listen", "127.0.0.1:0"}, "no --database"},
        {{"--database", database}, "no --listen"},
        {{"--listen", "127.0.0.1", "--database", database}, "bad value"},
        {{"--listen", "127.0.0.1:70000", "--database", database}, "bad value"},
        {{"--listen", "127.0.0.1:0", "--database", database, "--checks", "0"}, "bad value"},
        {{"--listen", "127.0.0.1:0", "--database", database, "--frobnicate", "1"}, "unknown option"},
        {{"--listen", "127.0.0.1:0", "--database"}, "needs a value"},
        {{"remove", "--database", database}, "needs an entry's id"},
        {{"remove", "-3", "--database", database}, "needs an entry's id"},
    };
    for (const auto& c : refused) {
        const auto run = scores(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_THAT(run.errors, HasSubstr(c.message));
        EXPECT_THAT(run.errors, HasSubstr("usage: tangleroo-scores"));
    }
    // The database path points into this directory, so an empty listing shows that the refusals
    // came before a file was made.
    EXPECT_EQ(directory.entries(), std::vector<std::string>{}) << "a refused command line made the database";

    // This command line and the next are well formed, so they fail with status 1, not 2: one names
    // a kind of database that is not taken, the other a file in a directory that does not exist.
    const auto elsewhere = scores({"--listen", "127.0.0.1:0", "--database", "mysql://localhost/table"});
    EXPECT_EQ(elsewhere.status, 1);
    EXPECT_THAT(elsewhere.errors, HasSubstr("sqlite:PATH or postgresql://"));
    const auto unopenable =
        scores({"--listen", "127.0.0.1:0", "--database", "sqlite:" + (directory / "no" / "such.db").string()});
    EXPECT_EQ(unopenable.status, 1);
    EXPECT_THAT(unopenable.errors, HasSubstr("cannot open the SQLite database"));
}

TEST(ScoresServerCommandLine, StopsCleanlyOnSigterm)
{
    const ScratchDirectory directory("tangleroo-scores-stop");
    Process server({.args = {TANGLEROO_SCORES_EXECUTABLE, "--listen", "127.0.0.1:0", "--database",
                             "sqlite:" + (directory / "table.db").string(), "--program", TANGLEROO_EXECUTABLE},
                    .directory = {},
                    .environment = {}});
    // The signal has to wait until the server reports that it is listening. Before a handler is in
    // place, SIGTERM's default action would kill the process and the status would not be 0.
    // Checking ended() keeps a server that stops early from holding up the wait.
    ASSERT_TRUE(waitUntil([&] { return server.output().find("listening on") != std::string::npos || server.ended(); }))
        << server.errors();
    kill(server.pid(), SIGTERM);
    EXPECT_EQ(server.wait(), 0) << server.errors();
}

}  // namespace
}  // namespace tangleroo::testing
