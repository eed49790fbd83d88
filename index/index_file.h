#pragma once
// The search index file beside the library ("Codelark.edx" beside "Codelark.edb"): an SQLite
// database holding, per node (keyed by its record id), the name, code and remark as stored, the
// name's pinyin, and FTS5 indexes of the grams (gram_tokenizer.h) of the UTF-8 form of the code,
// the remark, and the name joined to the start of the code (for hits that run from the name into
// the code).
//
// The gram indexes keep no positions: they name the nodes whose text holds every gram of a text
// (ASCII letters folded to lower case), a superset of the nodes that hold the text itself, which
// the caller's own hit test then narrows down. A node whose texts do not come back unchanged from
// UTF-8 (malformed bytes) is a candidate for every query.
//
// Everything here is derived from the store and may be thrown away: any failure reads as
// "no answer", and damaged() tells that the file should be built anew.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "index/store_stamp.h"
#include "library/sqlite_statement.h"

namespace codelark::index {

/// A node's texts as the store holds them (GB18030).
struct NodeTexts {
    std::string name;
    std::string code;
    std::string remark;
    bool operator==(const NodeTexts&) const = default;
};

enum class TextColumn { Code, Remark, NameAndCodeStart };

/// How many characters of the code the name-and-code column holds after the name. A hit that
/// runs from the name (at most 100 bytes) into the code and is at most this long lies in that
/// column; a longer one leaves at least this many characters minus 100 inside the code alone.
inline constexpr std::size_t kCodeStartChars = 128;

/// The codes' grams are split by node id over this many tables, which a build fills each on a
/// thread of its own, in a file of its own (CodeGramBuilder): they hold four fifths of all
/// grams, and a machine with two cores builds them in half the time.
inline constexpr int kCodeGramParts = 2;
/// The table of the codes' grams that holds a node's.
int codeGramPart(std::int64_t id);
std::string codeGramTable(int part);
/// Settings for a file being built: thrown away when the build does not finish, so no journal
/// and no syncs.
inline constexpr const char* kBuildPragmas =
    "PRAGMA page_size=8192; PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; "
    "PRAGMA cache_size=-65536";
/// Creates a gram table.
std::string gramTableSql(std::string_view table);
/// While a table is filled from scratch its segments are merged once at the end, not along the
/// way.
std::string gramBuildSettingsSql(std::string_view table);
/// Merges a table filled from scratch, and sets it to merge along the way again for later writes.
std::string gramFinishSql(std::string_view table);
/// Makes every statement on `db` stop (SQLITE_INTERRUPT) once `stop` is set: a build cancelled
/// while it merges its tables or takes the codes' over ends at once, not when they are done.
void interruptWhen(sqlite3* db, const std::atomic<bool>& stop);

class IndexFile final {
public:
    IndexFile();
    ~IndexFile();
    IndexFile(const IndexFile&) = delete;
    IndexFile& operator=(const IndexFile&) = delete;

    /// The index file that belongs to a store's ".edb" path: same base name, extension ".edx".
    static std::filesystem::path pathFor(const std::filesystem::path& edbPath);

    /// Opens an existing index of this program's format and version; false otherwise.
    bool open(const std::filesystem::path& path);
    /// For a file being built: its statements stop once `stop` is set (see interruptWhen).
    void interruptWhen(const std::atomic<bool>& stop);
    /// Makes a new, empty index at `path` (a file there is replaced) and keeps it open, set up for
    /// filling quickly: nothing is synced until close.
    bool create(const std::filesystem::path& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    /// Whether a statement failed since opening (the file is probably damaged).
    bool damaged() const { return damaged_; }

    std::optional<StoreStamp> stamp();
    bool writeStamp(const StoreStamp& stamp);

    bool begin();
    bool commit();
    void rollback();

    /// Puts a node's texts in (replacing what the index held for it); unchanged texts cost a read.
    bool put(std::int64_t id, const NodeTexts& texts);
    /// Puts a node in a file being built, which does not hold it yet. The UTF-8 code for its
    /// gram table goes to `code` (empty: no code), to be put in by a CodeGramBuilder.
    bool add(std::int64_t id, const NodeTexts& texts, std::string& code);
    /// Merges the gram tables a build filled here (all but the codes'), while the
    /// CodeGramBuilders may still be busy with theirs.
    bool finishOwnTables();
    /// Takes over the codes' gram tables from finished CodeGramBuilders' files (one a part, in
    /// part order): the end of a build.
    bool takeCodeGrams(const std::vector<std::filesystem::path>& codeGramFiles);
    bool remove(std::int64_t id);
    /// Every node id the index holds, ascending; nullopt on failure.
    std::optional<std::vector<std::int64_t>> ids();
    std::optional<NodeTexts> texts(std::int64_t id);

    /// Ids (ascending) of the nodes whose column may hold `gbText`; nullopt when the index cannot
    /// tell (a text of fewer than three characters, malformed bytes, a failure).
    std::optional<std::vector<std::int64_t>> candidates(TextColumn column, std::string_view gbText);

    /// Every node's id, name and pinyin forms, in id order.
    bool forEachName(
        const std::function<void(std::int64_t id, std::string_view name, std::string_view initials,
                                 std::string_view full)>& visit);

private:
    bool prepare();
    bool check(bool ok);
    bool putGrams(std::int64_t id, const NodeTexts& texts, bool remove);
    bool putDoc(std::int64_t id, const NodeTexts& texts, bool raw);
    bool matchAll(std::size_t table, const std::string& query, std::vector<std::int64_t>& out);

    sqlite::Connection db_;
    bool damaged_ = false;
    sqlite::Statement readDoc_;
    sqlite::Statement writeDoc_;
    sqlite::Statement deleteDoc_;
    std::vector<sqlite::Statement> gramWrites_;  // per table (gramTables())
    std::vector<sqlite::Statement> gramDeletes_;
    std::vector<sqlite::Statement> gramQueries_;
    sqlite::Statement rawIds_;
};

}  // namespace codelark::index
