/*
 * Opens SQLite databases through "file:" URIs that carry the access mode, and wraps prepared
 * statements so that binding, stepping and reading columns go through one object. open builds the
 * URI with fileUri, turns SQLite's memory counting off once per process, and gives each connection
 * a busy timeout. checkRollbackDatabase reads only the first 20 bytes of a file and needs no
 * connection. A Statement records a failed prepare, bind or step in failed_, after which step
 * returns false. run steps to the end and then resets, so one prepared statement serves many runs.
 */
#include "library/sqlite_statement.h"

#include <sqlite3.h>

#include <array>
#include <fstream>
#include <mutex>

namespace codelark::sqlite {

std::string fileUri(const std::filesystem::path& path, OpenMode mode) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (ec) {
        full = path;
    }
    const std::u8string utf8 = full.generic_u8string();
    std::string generic(utf8.begin(), utf8.end());
    // Prepending only when the first character is not '/' leaves POSIX absolute paths as they are;
    // an empty path becomes "/".
    if (generic.empty() || generic.front() != '/') {
        generic.insert(generic.begin(), '/');  // "C:/x" becomes "/C:/x"
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char ch : generic) {
        const auto c = static_cast<unsigned char>(ch);
        // Every byte outside this set, each byte of a multi-byte UTF-8 character included, becomes
        // %XX: a space (0x20) gives "%20" and '?' (0x3F) gives "%3F", so no byte of the path can
        // end it early.
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~' || c == ':';
        if (plain) {
            uri += ch;
        } else {
            uri += '%';
            // High nibble, then low nibble: byte 0xE4 gives "%E4".
            uri += kHex[c >> 4];
            uri += kHex[c & 0x0F];
        }
    }
    switch (mode) {
        case OpenMode::ReadWrite:
            uri += "?mode=rw";
            break;
        case OpenMode::ReadWriteCreate:
            uri += "?mode=rwc";
            break;
        case OpenMode::ReadOnly:
        case OpenMode::ReadOnlyWithScratch:
            uri += "?mode=ro";
            break;
        case OpenMode::Immutable:
            uri += "?mode=ro&immutable=1";
            break;
    }
    return uri;
}

void ConnectionCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

Connection open(const std::filesystem::path& path, OpenMode mode) {
    // Counting every allocation takes a process-wide lock on each of them, which threads
    // filling tables side by side (the search index's build) then wait on; nothing here reads
    // the counts. Only possible before SQLite's first use; later it is refused, harmlessly.
    static std::once_flag configured;
    std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    // ReadOnlyWithScratch falls through to SQLITE_OPEN_READWRITE while its URI says mode=ro, so
    // the connection is writable but the file stays read-only.
    const int access =
        (mode == OpenMode::ReadOnly || mode == OpenMode::Immutable) ? SQLITE_OPEN_READONLY
        : mode == OpenMode::ReadWriteCreate ? (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
                                            : SQLITE_OPEN_READWRITE;
    sqlite3* raw = nullptr;
    const std::string uri = fileUri(path, mode);
    const int rc = sqlite3_open_v2(uri.c_str(), &raw, access | SQLITE_OPEN_URI, nullptr);
    // Wrapping raw before the result is checked means a handle returned together with an error is
    // still closed when db goes out of scope.
    Connection db(raw);
    if (rc != SQLITE_OK) {
        return nullptr;
    }
    // Another instance in the middle of a commit holds the lock for a moment only.
    sqlite3_busy_timeout(raw, 2000);
    return db;
}

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

int lastError(sqlite3* db) {
    // Masking keeps the primary code of an extended one: SQLITE_BUSY_SNAPSHOT (517) becomes
    // SQLITE_BUSY (5). A null connection reports SQLITE_CANTOPEN, the failure that made open
    // return nullptr.
    return db == nullptr ? SQLITE_CANTOPEN : (sqlite3_errcode(db) & 0xFF);
}

FileCheck checkRollbackDatabase(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // Checked before ec so that a missing file counts as NotDatabase, not Unreadable.
    if (status.type() == std::filesystem::file_type::not_found) {
        return FileCheck::NotDatabase;
    }
    if (ec) {
        return FileCheck::Unreadable;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        return FileCheck::NotDatabase;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        return FileCheck::Unreadable;
    }
    std::array<char, 20> header{};
    // The read fails when the file holds fewer than 20 bytes.
    if (!in.read(header.data(), header.size())) {
        return FileCheck::NotDatabase;  // shorter than any database
    }
    static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
    // sizeof kMagic is 16, so the zero at byte 15 must match too.
    for (std::size_t i = 0; i < sizeof kMagic; ++i) {
        if (header[i] != kMagic[i]) {
            return FileCheck::NotDatabase;
        }
    }
    // Bytes 18 and 19: file format write and read versions, 1 for the rollback journal.
    return (header[18] == 1 && header[19] == 1) ? FileCheck::Database : FileCheck::NotDatabase;
}

Statement::Statement(sqlite3* db, std::string_view sql) {
    // On failure stmt_ stays null, so step always returns false and reset, which acts only on a
    // live statement, leaves failed_ set.
    if (db == nullptr ||
        sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        failed_ = true;
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

// The moved-from object keeps no statement, so its destructor finalizes nothing.
Statement::Statement(Statement&& other) noexcept : stmt_(other.stmt_), failed_(other.failed_) {
    other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = other.stmt_;
        failed_ = other.failed_;
        other.stmt_ = nullptr;
    }
    return *this;
}

Statement& Statement::bind(int index, std::int64_t value) {
    if (stmt_ != nullptr && sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

Statement& Statement::bindBlob(int index, std::string_view value) {
    // A zero-length blob still binds as a blob (not NULL) when given a non-null pointer.
    static const char kEmpty = 0;
    const char* data = value.empty() ? &kEmpty : value.data();
    if (stmt_ != nullptr &&
        sqlite3_bind_blob64(stmt_, index, data, value.size(), SQLITE_TRANSIENT) != SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

Statement& Statement::bindText(int index, std::string_view value) {
    if (stmt_ != nullptr && sqlite3_bind_text64(stmt_, index, value.data(), value.size(),
                                                SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

Statement& Statement::bindNull(int index) {
    if (stmt_ != nullptr && sqlite3_bind_null(stmt_, index) != SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

// A bind failure set earlier stops the statement here, before SQLite runs it.
bool Statement::step() {
    if (stmt_ == nullptr || failed_) {
        return false;
    }
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc != SQLITE_DONE) {
        failed_ = true;
    }
    return false;
}

// ok is taken before reset, because reset clears failed_.
bool Statement::run() {
    while (step()) {
    }
    const bool ok = !failed_;
    reset();
    return ok;
}

void Statement::reset() {
    if (stmt_ != nullptr) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        failed_ = false;
    }
}

std::int64_t Statement::columnInt(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

// The blob pointer is asked for before the size, the order SQLite requires for the size to match
// those bytes; NULL or empty columns give an empty view.
std::string_view Statement::columnBytes(int column) const {
    const void* data = sqlite3_column_blob(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    if (data == nullptr || size <= 0) {
        return {};
    }
    return {static_cast<const char*>(data), static_cast<std::size_t>(size)};
}

std::string Statement::columnBlob(int column) const {
    const void* data = sqlite3_column_blob(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    if (data == nullptr || size <= 0) {
        return {};
    }
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

bool Statement::columnIsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

}  // namespace codelark::sqlite
