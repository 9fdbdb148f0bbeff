// The online table's storage: the runs entered (each recording once, by its hash) and the
// entries they gave, on SQLite or PostgreSQL with one schema and one set of queries. The
// schema comes from numbered migrations, each run once and recorded in schema_migrations, so
// that every server that opens the database brings it to the same version. A run and its
// entries are written in one transaction: an answer of 201 means they are all there.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/sql_connection.h"

namespace scores {

struct NewEntry {
    std::string name;
    uint32_t score = 0;
    int level = 0;
    // The game's state at its end, as the check's account gives it: a game enters once.
    std::string gameHash;
};

struct Entry {
    int64_t id = 0;
    std::string name;
    int64_t score = 0;
    int level = 0;
    int64_t enteredSeconds = 0;  // since 1970, UTC
    int64_t rank = 0;            // 1 for the best; equal scores in the order they were entered
};

class ScoreStore {
public:
    // `database` is "sqlite:PATH" or a PostgreSQL URI ("postgresql://..." or "postgres://...").
    // Throws SqlError when it cannot be opened or brought up to date, std::invalid_argument
    // when it names neither.
    static std::unique_ptr<ScoreStore> open(const std::string& database);

    explicit ScoreStore(std::unique_ptr<SqlConnection> connection);

    bool hasRecording(const std::string& hash);
    // Enters a run's recording and those of its entries whose games were not entered before, at
    // `nowSeconds`: the new entries with their ids and ranks, or none when the recording or
    // every game in it was entered before (by this server or another).
    std::optional<std::vector<Entry>> enter(const std::string& hash, const std::string& recording,
                                            const std::vector<NewEntry>& entries, int64_t nowSeconds);
    int64_t total();
    // Best first, from the `offset`th.
    std::vector<Entry> table(int64_t offset, int64_t limit);
    std::optional<Entry> entry(int64_t id);
    // The recording the entry came from.
    std::optional<std::string> recording(int64_t entryId);
    // Whether there was such an entry; its recording stays, so that it cannot be entered again.
    bool remove(int64_t id);
    // Whether the database answers.
    bool healthy();
    // The migrations' count: the schema's version once open.
    static int schemaVersion();

private:
    void migrate();
    int64_t rankOf(int64_t id, int64_t score);

    std::mutex lock_;
    std::unique_ptr<SqlConnection> sql_;
};

}  // namespace scores
