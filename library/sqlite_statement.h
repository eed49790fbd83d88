#pragma once
// Thin RAII wrappers over SQLite handles: a connection and a prepared statement. Values are bound
// as parameters only; text travels as blobs so that GB18030 bytes come back exactly as stored.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace codelark::sqlite {

enum class OpenMode {
    ReadWrite,        // the file must exist
    ReadWriteCreate,  // created when missing
    ReadOnly,
    Immutable,  // read-only, no locks and no journal: the file is taken as it stands
    // The file read-only, while databases attached in memory to the connection can be written.
    ReadOnlyWithScratch,
};

/// A "file:" URI for a path, so that the mode travels with the name (also through ATTACH).
std::string fileUri(const std::filesystem::path& path, OpenMode mode);

struct ConnectionCloser {
    void operator()(sqlite3* db) const;
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

/// Opens a database file; nullptr on failure. Nothing is read yet.
Connection open(const std::filesystem::path& path, OpenMode mode);

/// Runs SQL without parameters (schema, pragmas, transaction control).
bool exec(sqlite3* db, const char* sql);
/// The primary result code of the last failure on a connection (SQLITE_BUSY, SQLITE_NOTADB...).
int lastError(sqlite3* db);

enum class FileCheck { Database, NotDatabase, Unreadable };
/// Whether a file starts with the header of an SQLite database in rollback-journal mode. Keeps
/// SQLite away from files that are not databases, and from databases in WAL mode, which it would
/// otherwise change merely by opening them.
FileCheck checkRollbackDatabase(const std::filesystem::path& path);

class Statement final {
public:
    Statement() = default;
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool valid() const { return stmt_ != nullptr; }

    // Parameters are 1-based, as in SQL.
    Statement& bind(int index, std::int64_t value);
    Statement& bindBlob(int index, std::string_view value);
    Statement& bindText(int index, std::string_view value);
    Statement& bindNull(int index);

    /// One step: true while a row is available. Errors end the rows and set failed().
    bool step();
    /// Steps to the end and resets; true when the statement ran without error.
    bool run();
    /// Clears the bindings' use and rewinds, ready for the next run.
    void reset();
    bool failed() const { return failed_; }

    // Columns are 0-based.
    std::int64_t columnInt(int column) const;
    std::string columnBlob(int column) const;
    /// The column's bytes in place, valid until the next step, reset or column call.
    std::string_view columnBytes(int column) const;
    bool columnIsNull(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool failed_ = false;
};

}  // namespace codelark::sqlite
