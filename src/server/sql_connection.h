// One connection to the table's database, SQLite's or PostgreSQL's, behind the few calls the
// score store makes, so that both run the same schema and the same queries. Every query with a
// value in it is a prepared statement with its values bound: nothing from outside ever becomes
// SQL text. A connection is used by one thread at a time (the store holds its lock).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace scores {

// Bytes bound as a blob (SQLite) or bytea (PostgreSQL) rather than as text.
struct SqlBytes {
    std::string bytes;
};
using SqlParam = std::variant<int64_t, std::string, SqlBytes>;
// A result row, each column as text (numbers in decimal); a NULL as an empty string.
using SqlRow = std::vector<std::string>;

class SqlError : public std::runtime_error {
public:
    SqlError(const std::string& what, bool uniqueViolation) : std::runtime_error(what), unique_(uniqueViolation) {}
    // A unique constraint refused the row: the same recording entered twice, by a race.
    bool uniqueViolation() const { return unique_; }

private:
    bool unique_;
};

class SqlConnection {
public:
    virtual ~SqlConnection() = default;

    // The dialect's names for what the schema's text leaves open: an id the database numbers,
    // and a column of bytes.
    virtual std::string idColumn() const = 0;
    virtual std::string bytesColumn() const = 0;

    // Runs fixed statements of the program's own (the schema's migrations), never text from
    // outside. Throws SqlError.
    virtual void executeScript(const std::string& sql) = 0;
    // A prepared statement with $1, $2 ... bound to `params`; its rows. Throws SqlError.
    virtual std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlParam>& params) = 0;
    // The first column of the first row as bytes, none without a row. Throws SqlError.
    virtual std::optional<std::string> queryBytes(const std::string& sql, const std::vector<SqlParam>& params) = 0;
};

// `path` is the SQLite file (made when missing), written in WAL mode.
std::unique_ptr<SqlConnection> connectSqlite(const std::string& path);
// `conninfo` is a libpq connection string or URI (postgresql://...).
std::unique_ptr<SqlConnection> connectPostgres(const std::string& conninfo);

}  // namespace scores
