/*
 * Runs the store's SQL on one SQLite handle, keeping each prepared statement for reuse under its
 * SQL text. Both query calls get a bound statement from the same helper, step it, copy the results
 * out and reset it, so that it can be bound again next time. Errors while binding or stepping
 * reset the statement too, before they are thrown as SqlError. The handle is opened without
 * SQLite's own mutex, so callers must keep to one thread at a time.
 */
#include <sqlite3.h>

#include <map>

#include "server/sql_connection.h"

namespace scores {

namespace {

class SqliteConnection final : public SqlConnection {
public:
    explicit SqliteConnection(const std::string& path)
    {
        const int opened = sqlite3_open_v2(path.c_str(), &db_,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        // SQLite usually gives a handle even when opening fails, to carry the message. The message
        // is copied before the handle is closed, and closing happens here because a constructor
        // that throws does not run its destructor.
        if (opened != SQLITE_OK) {
            const std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(opened);
            sqlite3_close(db_);
            throw SqlError("cannot open the SQLite database '" + path + "': " + why, false);
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, 5000);
        // WAL lets the table be read while an entry is written; FULL makes each entry's
        // commit reach the disk before the server answers 201.
        executeScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;");
    }
    ~SqliteConnection() override
    {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    // Exactly this type makes the column an alias of SQLite's rowid, so an insert without an id is
    // given one.
    std::string idColumn() const override { return "INTEGER PRIMARY KEY"; }
    std::string bytesColumn() const override { return "BLOB"; }

    void executeScript(const std::string& sql) override
    {
        char* message = nullptr;
        // Runs the statements in order and stops at the first that fails; earlier ones stay done
        // unless the script is inside a transaction. The message is SQLite's allocation, so it is
        // copied and then released with sqlite3_free.
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string why = message != nullptr ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            throw SqlError(why, false);
        }
    }

    std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlParam>& params) override
    {
        sqlite3_stmt* statement = run(sql, params);
        std::vector<SqlRow> rows;
        for (;;) {
            const int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) break;
            if (step != SQLITE_ROW) fail(statement);
            SqlRow row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                // SQLite converts numbers to text here, and the pointer lasts only until the next
                // step, so each value is copied. A NULL column gives a null pointer, stored as an
                // empty string.
                const unsigned char* text = sqlite3_column_text(statement, column);
                row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(statement);
        return rows;
    }

    std::optional<std::string> queryBytes(const std::string& sql, const std::vector<SqlParam>& params) override
    {
        sqlite3_stmt* statement = run(sql, params);
        const int step = sqlite3_step(statement);
        if (step == SQLITE_DONE) {
            sqlite3_reset(statement);
            return std::nullopt;
        }
        if (step != SQLITE_ROW) fail(statement);
        const void* bytes = sqlite3_column_blob(statement, 0);
        std::string found(static_cast<const char*>(bytes), static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        // The statement has stopped on a row and is still active; the reset ends its read. It must
        // follow the copy, since it makes the blob's pointer invalid.
        sqlite3_reset(statement);
        return found;
    }

private:
    // The statement for `sql`, prepared once and kept, with `params` bound.
    sqlite3_stmt* run(const std::string& sql, const std::vector<SqlParam>& params)
    {
        // A reference into the map, null for a text not seen before, so preparing fills the slot
        // directly. The map grows with each different text: values belong in `params`, not in
        // `sql`.
        sqlite3_stmt*& statement = statements_[sql];
        if (statement == nullptr && sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                                                       SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
            // Removes the empty slot, leaving no null statement for the destructor or a later call
            // to find.
            statements_.erase(sql);
            throw SqlError(sqlite3_errmsg(db_), false);
        }
        // A reset keeps the old bindings, so without this a parameter not bound this time would
        // carry over its last value instead of being NULL.
        sqlite3_clear_bindings(statement);
        for (size_t i = 0; i < params.size(); ++i) {
            // To SQLite "$1" is a name, not a position: in a text where $2 comes first, $2 has
            // index 1. Looking the name up puts params[0] at $1 wherever it stands; index 0 means
            // the text does not use it.
            const int index = sqlite3_bind_parameter_index(statement, ("$" + std::to_string(i + 1)).c_str());
            if (index == 0) continue;
            int bound = SQLITE_OK;
            if (const auto* number = std::get_if<int64_t>(&params[i])) {
                bound = sqlite3_bind_int64(statement, index, *number);
            } else if (const auto* text = std::get_if<std::string>(&params[i])) {
                // SQLITE_TRANSIENT makes SQLite copy the bytes, as the statement outlives the
                // caller's `params`.
                bound =
                    sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            } else {
                const std::string& bytes = std::get<SqlBytes>(params[i]).bytes;
                bound = sqlite3_bind_blob64(statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
            }
            if (bound != SQLITE_OK) fail(statement);
        }
        return statement;
    }

    [[noreturn]] void fail(sqlite3_stmt* statement)
    {
        // Code and message are read before the reset, which may change them. Only the extended
        // code tells a duplicate key from other broken constraints, such as NOT NULL, for which
        // uniqueViolation() stays false.
        const int code = sqlite3_extended_errcode(db_);
        const std::string why = sqlite3_errmsg(db_);
        sqlite3_reset(statement);
        throw SqlError(why, code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY);
    }

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

std::unique_ptr<SqlConnection> connectSqlite(const std::string& path)
{
    return std::make_unique<SqliteConnection>(path);
}

}  // namespace scores
