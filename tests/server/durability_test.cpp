// The table survives its server's sudden end: a stream of submissions, the server killed with
// SIGKILL in the middle of it, and after a restart every entry that was answered 201 is there
// and SQLite's integrity check passes. A few rounds here; bench/scores_kill_rounds.sh runs a
// hundred (TANGLEROO_SCORES_KILL_ROUNDS).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/scores_server.h"
#include "support/scratch_directory.h"
#include "support/wait.h"

namespace tangleroo::testing {
namespace {

std::string integrityOf(const std::string& path)
{
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

TEST(ScoresServerDurability, EveryEntryAnswered201SurvivesAKillInTheMiddleOfAStream)
{
    const char* asked = std::getenv("TANGLEROO_SCORES_KILL_ROUNDS");
    const int kRounds = asked != nullptr ? std::max(1, std::atoi(asked)) : 3;
    constexpr int kRunsPerRound = 4;
    ScratchDirectory directory("tangleroo-scores-kill");
    const std::string database = (directory / "table.db").string();
    // Each run another recording (its calendar differs), all honest.
    std::vector<HonestRun> runs;
    for (int i = 0; i < kRounds * kRunsPerRound; ++i) runs.push_back(recordRun(shortGameScript(), 1000000 + i * 86400));

    std::vector<int64_t> entered;
    for (int round = 0; round < kRounds; ++round) {
        ScoresServer server("sqlite:" + database, {"--per-minute", "1000"});
        ASSERT_TRUE(server.started()) << server.errors();
        std::mutex lock;
        std::atomic<int> answered = 0;
        // Two senders at once, so that the kill finds a check or a commit under way.
        std::vector<std::thread> senders;
        for (int sender = 0; sender < 2; ++sender) {
            senders.emplace_back([&, sender] {
                auto http = server.client();
                for (int i = sender; i < kRunsPerRound; i += 2) {
                    const Answer answer =
                        postRun(http, runs[round * kRunsPerRound + i].recording, "K" + std::to_string(i) + "!");
                    if (answer.status == 0) return;  // the server is gone
                    ++answered;
                    if (answer.status == 201) {
                        std::lock_guard guard(lock);
                        for (const auto& entry : answer.body["entries"]) entered.push_back(entry["id"]);
                    }
                }
            });
        }
        ASSERT_TRUE(waitUntil([&] { return answered >= 1; }));
        server.killHard();
        for (std::thread& sender : senders) sender.join();
    }
    ASSERT_FALSE(entered.empty());
    EXPECT_EQ(integrityOf(database), "ok");
    ScoresServer restarted("sqlite:" + database);
    ASSERT_TRUE(restarted.started()) << restarted.errors();
    auto http = restarted.client();
    for (const int64_t id : entered) EXPECT_EQ(getJson(http, "/api/runs/" + std::to_string(id)).status, 200) << id;
    EXPECT_GE(getJson(http, "/api/table").body["total"].get<size_t>(), entered.size());
}

}  // namespace
}  // namespace tangleroo::testing
