/*
 * Keeps recordings and the entries drawn from them in SQLite or PostgreSQL, over one connection.
 * The constructor brings the schema up to date before any other member function can use it.
 * enter() stores a recording and its new games in one transaction; table() and rankOf() share one
 * order, the higher score first and then the lower id. The methods that query take lock_
 * themselves, except migrate(), which runs during construction, and rankOf(), whose callers hold
 * it.
 */
#include "server/score_store.h"

#include <array>
#include <stdexcept>

namespace scores {

namespace {

// The schema's steps, in order and never changed once released: a new step is added at the
// end. {id} and {bytes} are the dialect's names for a numbered id and a column of bytes.
const std::array<const char*, 2> kMigrations = {
    "CREATE TABLE recordings ("
    "  id {id},"
    "  hash TEXT NOT NULL UNIQUE,"
    "  body {bytes} NOT NULL,"
    "  entered_at BIGINT NOT NULL);"
    "CREATE TABLE entries ("
    "  id {id},"
    "  recording_id BIGINT NOT NULL REFERENCES recordings (id),"
    "  name TEXT NOT NULL,"
    "  score BIGINT NOT NULL,"
    "  level INTEGER NOT NULL,"
    "  entered_at BIGINT NOT NULL);"
    "CREATE INDEX entries_best_first ON entries (score DESC, id);"
    "CREATE INDEX entries_by_recording ON entries (recording_id);",
    // Each game once, whatever recording it comes in: the same play recorded again (with
    // another calendar, or inputs that change nothing) ends in the same game state.
    "ALTER TABLE entries ADD COLUMN game_hash TEXT;"
    "CREATE UNIQUE INDEX entries_one_per_game ON entries (game_hash);",
};

std::string inDialect(std::string sql, const SqlConnection& connection)
{
    const auto put = [&sql](const std::string& name, const std::string& value) {
        // The search goes on after the inserted value, so a value that contained the name would
        // not be replaced again.
        for (size_t at = sql.find(name); at != std::string::npos; at = sql.find(name, at + value.size())) {
            sql.replace(at, name.size(), value);
        }
    };
    put("{id}", connection.idColumn());
    put("{bytes}", connection.bytesColumn());
    return sql;
}

// Numbers arrive from the connection as text. Text that is not a number throws the standard
// library's exception, not an SqlError.
int64_t number(const std::string& text) { return std::stoll(text); }

// Columns: id, name, score, level, entered_at.
Entry entryFrom(const SqlRow& row, int64_t rank)
{
    return {number(row[0]), row[1], number(row[2]), static_cast<int>(number(row[3])), number(row[4]), rank};
}

// The id settles equal scores, so pages of an unchanged table neither repeat nor skip an entry.
// rankOf() counts by the same rule, and the two have to change together.
constexpr char kBestFirst[] = " ORDER BY score DESC, id";
constexpr char kEntryColumns[] = "SELECT id, name, score, level, entered_at FROM entries";

// A transaction that is rolled back unless it was committed.
class Transaction {
public:
    // When BEGIN throws, the object was never constructed, so no ROLLBACK is sent.
    explicit Transaction(SqlConnection& sql) : sql_(sql) { sql_.executeScript("BEGIN"); }
    ~Transaction()
    {
        if (open_) {
            try {
                sql_.executeScript("ROLLBACK");
            } catch (const SqlError&) {
                // The connection is gone with the transaction; nothing is left to undo.
            }
        }
    }
    void commit()
    {
        // open_ is cleared only after COMMIT succeeds; when it throws, the destructor still rolls
        // back.
        sql_.executeScript("COMMIT");
        open_ = false;
    }

private:
    SqlConnection& sql_;
    bool open_ = true;
};

}  // namespace

std::unique_ptr<ScoreStore> ScoreStore::open(const std::string& database)
{
    // The seven characters of "sqlite:" are cut off, so "sqlite:/tmp/s.db" opens /tmp/s.db. A
    // PostgreSQL address is passed on whole.
    if (database.starts_with("sqlite:")) return std::make_unique<ScoreStore>(connectSqlite(database.substr(7)));
    if (database.starts_with("postgresql://") || database.starts_with("postgres://")) {
        return std::make_unique<ScoreStore>(connectPostgres(database));
    }
    throw std::invalid_argument("the database is sqlite:PATH or postgresql://...");
}

// An error in migrate() leaves the constructor, so no store exists on a schema that could not be
// brought up to date.
ScoreStore::ScoreStore(std::unique_ptr<SqlConnection> connection) : sql_(std::move(connection)) { migrate(); }

// The version is the number of steps, so adding a step to kMigrations raises it.
int ScoreStore::schemaVersion() { return static_cast<int>(kMigrations.size()); }

void ScoreStore::migrate()
{
    sql_->executeScript("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY)");
    // Two servers starting together on one PostgreSQL may both try a step: the second one's
    // record of it is refused, and it reads the version again.
    for (int attempt = 0;; ++attempt) {
        try {
            const auto rows = sql_->query("SELECT COALESCE(MAX(version), 0) FROM schema_migrations", {});
            int64_t version = number(rows.at(0).at(0));
            if (version > schemaVersion()) {
                throw SqlError("the database's schema (version " + std::to_string(version) +
                                   ") is newer than this server's (" + std::to_string(schemaVersion()) + ")",
                               false);
            }
            // Version n means that the first n steps are done: at version 1 the step at index 1
            // runs and is recorded as 2. Each step has its own transaction, so a failure keeps the
            // steps before it.
            for (; version < schemaVersion(); ++version) {
                Transaction transaction(*sql_);
                // Recorded before the step runs, so a server that comes second is stopped by the
                // primary key before it touches the tables.
                sql_->query("INSERT INTO schema_migrations (version) VALUES ($1)", {version + 1});
                sql_->executeScript(inDialect(kMigrations[static_cast<size_t>(version)], *sql_));
                transaction.commit();
            }
            return;
        } catch (const SqlError&) {
            // The third failure goes to the caller, as does the error about a newer schema, which
            // is an SqlError too.
            if (attempt == 2) throw;
        }
    }
}

// The answer can be out of date once the lock is released; the unique hash in enter() is what
// decides.
bool ScoreStore::hasRecording(const std::string& hash)
{
    std::lock_guard guard(lock_);
    return !sql_->query("SELECT 1 FROM recordings WHERE hash = $1", {hash}).empty();
}

// Gives the entries added, with their ranks, or nothing when the recording is already stored or
// brings no new game. If a run holds games A and B and A was entered before, only B is added. A
// game listed twice in one run is entered once, since the query sees the row just inserted.
std::optional<std::vector<Entry>> ScoreStore::enter(const std::string& hash, const std::string& recording,
                                                    const std::vector<NewEntry>& entries, int64_t nowSeconds)
{
    std::lock_guard guard(lock_);
    std::vector<Entry> entered;
    try {
        Transaction transaction(*sql_);
        const auto run = sql_->query("INSERT INTO recordings (hash, body, entered_at) VALUES ($1, $2, $3) RETURNING id",
                                     {hash, SqlBytes{recording}, nowSeconds});
        const int64_t runId = number(run.at(0).at(0));
        for (const NewEntry& entry : entries) {
            // A run holds every game since the program started: the games entered with an
            // earlier run of the same session stay as they were.
            if (!sql_->query("SELECT 1 FROM entries WHERE game_hash = $1", {entry.gameHash}).empty()) continue;
            const auto row = sql_->query(
                "INSERT INTO entries (recording_id, name, score, level, entered_at, game_hash) "
                "VALUES ($1, $2, $3, $4, $5, $6) RETURNING id",
                {runId, entry.name, static_cast<int64_t>(entry.score), static_cast<int64_t>(entry.level), nowSeconds,
                 entry.gameHash});
            entered.push_back({number(row.at(0).at(0)), entry.name, entry.score, entry.level, nowSeconds, 0});
        }
        // Leaving without a commit rolls back the recording's row as well, so no recording is
        // stored without an entry.
        if (entered.empty()) return std::nullopt;
        transaction.commit();
    } catch (const SqlError& error) {
        // Either the recording's hash is taken, or another server entered one of the games between
        // the query and the insert. The transaction was already rolled back when its block was
        // left.
        if (error.uniqueViolation()) return std::nullopt;
        throw;
    }
    // Ranked only after all are in, since entries of one run count against each other: 500 and 900
    // entered into an empty table get ranks 2 and 1.
    for (Entry& entry : entered) entry.rank = rankOf(entry.id, entry.score);
    return entered;
}

// One more than the number of entries ahead. With 900 (id 4), 500 (id 2) and 500 (id 7), id 7 has
// two ahead and ranks third.
int64_t ScoreStore::rankOf(int64_t id, int64_t score)
{
    const auto rows =
        sql_->query("SELECT COUNT(*) FROM entries WHERE score > $1 OR (score = $1 AND id < $2)", {score, id});
    return number(rows.at(0).at(0)) + 1;
}

int64_t ScoreStore::total()
{
    std::lock_guard guard(lock_);
    return number(sql_->query("SELECT COUNT(*) FROM entries", {}).at(0).at(0));
}

std::vector<Entry> ScoreStore::table(int64_t offset, int64_t limit)
{
    std::lock_guard guard(lock_);
    // The rank follows from the position, without a count for each row: at offset 20 the first row
    // ranks 21. An offset past the end gives an empty list.
    const auto rows = sql_->query(std::string(kEntryColumns) + kBestFirst + " LIMIT $1 OFFSET $2", {limit, offset});
    std::vector<Entry> entries;
    for (size_t i = 0; i < rows.size(); ++i)
        entries.push_back(entryFrom(rows[i], offset + static_cast<int64_t>(i) + 1));
    return entries;
}

std::optional<Entry> ScoreStore::entry(int64_t id)
{
    std::lock_guard guard(lock_);
    const auto rows = sql_->query(std::string(kEntryColumns) + " WHERE id = $1", {id});
    if (rows.empty()) return std::nullopt;
    // The rank of 0 only fills the place until rankOf() counts it, under the same lock.
    Entry found = entryFrom(rows[0], 0);
    found.rank = rankOf(found.id, found.score);
    return found;
}

// Takes an entry's id, not a recording's; several entries can lead to the same recording.
std::optional<std::string> ScoreStore::recording(int64_t entryId)
{
    std::lock_guard guard(lock_);
    return sql_->queryBytes(
        "SELECT recordings.body FROM recordings JOIN entries ON entries.recording_id = recordings.id "
        "WHERE entries.id = $1",
        {entryId});
}

bool ScoreStore::remove(int64_t id)
{
    std::lock_guard guard(lock_);
    // RETURNING gives a row only if the entry existed. Its recording stays stored, so
    // hasRecording() still finds it and enter() still turns that recording away.
    return !sql_->query("DELETE FROM entries WHERE id = $1 RETURNING id", {id}).empty();
}

bool ScoreStore::healthy()
{
    std::lock_guard guard(lock_);
    try {
        // A database error becomes false here instead of reaching the caller.
        return !sql_->query("SELECT 1", {}).empty();
    } catch (const SqlError&) {
        return false;
    }
}

}  // namespace scores
