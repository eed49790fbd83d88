/*
 * Keeps the search index in SQLite: a docs table with each node's stored texts, name pinyin and a
 * raw flag, and FTS5 gram tables for the code (split by id over kCodeGramParts tables), the
 * remark, and the name joined to the code's start. Open and create both end in prepare, which
 * readies the statements the other methods reuse. Updates go through putGrams and putDoc, which
 * convert the texts to UTF-8 once and route each to its table. Builds use add and takeCodeGrams,
 * leaving the code grams to builder files. Every failing call passes through check, which may mark
 * the file damaged.
 */
#include "index/index_file.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>

#include "index/gram_tokenizer.h"
#include "index/pinyin.h"
#include "text/gb_text.h"

namespace codelark::index {

namespace {

// Stored in codelark_index and compared on open: a file of another format or version fails to
// open.
constexpr std::string_view kFormat = "codelark-search-index";
// 5: the pinyin forms spell every reading of a character, not only the customary one.
constexpr int kVersion = 5;

// The code's parts first, then the remark's and the name-and-code-start's tables.
const std::vector<std::string>& gramTables() {
    // Built once; the order fixes each table's slot in the statement vectors, e.g. with two parts:
    // 0 and 1 code, 2 remark_grams, 3 head_grams.
    static const std::vector<std::string> tables = [] {
        std::vector<std::string> out;
        for (int part = 0; part < kCodeGramParts; ++part) {
            out.push_back(codeGramTable(part));
        }
        out.emplace_back("remark_grams");
        out.emplace_back("head_grams");
        return out;
    }();
    return tables;
}

// The table that holds a node's grams of one of GramTexts' texts.
std::size_t gramTableOf(std::size_t text, std::int64_t id) {
    // Text 0 (code) goes to its id's part; with two parts, the remark maps to slot 2 and the
    // name-and-code-start to 3, the same offset candidates uses for a TextColumn.
    return text == 0 ? static_cast<std::size_t>(codeGramPart(id)) : kCodeGramParts + text - 1;
}
// More grams narrow the candidates less and less, and each costs a doclist read.
constexpr std::size_t kMostGrams = 16;

struct GramTexts {
    std::array<std::string, 3> utf8;
    bool raw = false;  // some text does not come back unchanged from UTF-8
};

// The first characters of a UTF-8 text, however many bytes they take.
std::string_view utf8Start(std::string_view utf8, std::size_t chars) {
    std::size_t pos = 0;
    // Each step passes one lead byte and every continuation byte (10xxxxxx) after it, so no
    // character is split: "a" followed by a three-byte character, asked for 2, gives 4 bytes.
    // Asking for more characters than the text has returns it whole.
    for (; chars > 0 && pos < utf8.size(); --chars) {
        ++pos;
        while (pos < utf8.size() && (static_cast<unsigned char>(utf8[pos]) & 0xC0) == 0x80) {
            ++pos;
        }
    }
    return utf8.substr(0, pos);
}

GramTexts gramTexts(const NodeTexts& t) {
    GramTexts g;
    const auto convert = [&g](const std::string& gb) {
        std::string utf8 = text::toUtf8(gb);
        // raw is set when any round trip changes the bytes; such a node is added to every query's
        // candidates.
        g.raw = g.raw || text::fromUtf8(utf8) != gb;
        return utf8;
    };
    g.utf8[0] = convert(t.code);
    g.utf8[1] = convert(t.remark);
    // Texts that come back unchanged hold one character for each of theirs, so the code's start
    // needs no conversion of its own.
    g.utf8[2] = convert(t.name);
    g.utf8[2] += utf8Start(g.utf8[0], kCodeStartChars);
    return g;
}

}  // namespace

int codeGramPart(std::int64_t id) {
    // The double modulo keeps the part non-negative: with two parts, id -3 gives (-1 + 2) % 2 = 1,
    // and id 4 gives 0.
    return static_cast<int>(((id % kCodeGramParts) + kCodeGramParts) % kCodeGramParts);
}

std::string codeGramTable(int part) {
    return "code_grams_" + std::to_string(part);
}

std::string gramTableSql(std::string_view table) {
    // content='' keeps no copy of the text, detail=none no positions, columnsize=0 no lengths: the
    // table only names rowids holding every gram, and a delete must supply the exact text that was
    // indexed.
    return "CREATE VIRTUAL TABLE " + std::string(table) +
           " USING fts5(t, content='', columnsize=0, detail=none, tokenize='" + kGramTokenizer +
           "')";
}

std::string gramBuildSettingsSql(std::string_view table) {
    const std::string t(table);
    // The texts hold millions of distinct grams, most of them in a few nodes only, so the
    // pending terms are mostly new whatever their budget: a small one keeps them in the cache,
    // and writing many small segments and merging them once costs less than looking terms up in
    // a large table (measured: 256 KB builds the code's table in about 55% of the time 8 MB
    // takes; 128 KB and 1 MB each take some 5% longer than 256 KB).
    return "INSERT INTO " + t + "(" + t + ", rank) VALUES('automerge', 0); INSERT INTO " + t + "(" +
           t + ", rank) VALUES('crisismerge', 64); INSERT INTO " + t + "(" + t +
           ", rank) VALUES('hashsize', 262144)";
}

std::string gramFinishSql(std::string_view table) {
    const std::string t(table);
    // 'optimize' merges all segments into one; automerge and crisismerge turn merging along the
    // way back on, and removing the hashsize row from the _config shadow table returns that
    // setting to its default.
    return "INSERT INTO " + t + "(" + t + ") VALUES('optimize'); INSERT INTO " + t + "(" + t +
           ", rank) VALUES('automerge', 4); INSERT INTO " + t + "(" + t +
           ", rank) VALUES('crisismerge', 16); DELETE FROM " + t + "_config WHERE k = 'hashsize'";
}

void interruptWhen(sqlite3* db, const std::atomic<bool>& stop) {
    // Looked at every thousand steps of SQLite's engine: microseconds against the seconds a
    // merge takes.
    constexpr int kStepsBetweenLooks = 1000;
    // A nonzero return from the handler makes the running statement fail with SQLITE_INTERRUPT.
    // The handler keeps a pointer to stop, so stop must outlive the connection.
    sqlite3_progress_handler(
        db, kStepsBetweenLooks,
        [](void* flag) { return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0; },
        const_cast<std::atomic<bool>*>(&stop));  // SQLite hands the callback a void*
}

IndexFile::IndexFile() = default;

IndexFile::~IndexFile() {
    close();
}

std::filesystem::path IndexFile::pathFor(const std::filesystem::path& edbPath) {
    std::filesystem::path edx = edbPath;
    edx.replace_extension(".edx");
    return edx;
}

bool IndexFile::check(bool ok) {
    // Busy and locked errors are contention, not damage: they fail the call without marking the
    // file.
    if (!ok && db_ && sqlite::lastError(db_.get()) != SQLITE_BUSY &&
        sqlite::lastError(db_.get()) != SQLITE_LOCKED) {
        damaged_ = true;
    }
    return ok;
}

bool IndexFile::open(const std::filesystem::path& path) {
    close();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return false;
    }
    // WAL lets readers keep reading while a writer commits.
    db_ = sqlite::open(path, sqlite::OpenMode::ReadWrite);
    if (!db_ || !registerGramTokenizer(db_.get()) ||
        !sqlite::exec(db_.get(), "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL")) {
        close();
        return false;
    }
    sqlite::Statement format(db_.get(), "SELECT format, version FROM codelark_index");
    // format is finalized before close resets the connection it was prepared on.
    if (!format.step() || format.columnBlob(0) != kFormat || format.columnInt(1) != kVersion ||
        !prepare()) {
        format = {};
        close();
        return false;
    }
    return true;
}

bool IndexFile::create(const std::filesystem::path& path) {
    close();
    std::error_code ec;
    // The database and any journal, WAL or shared-memory file from an earlier attempt are removed,
    // so the new file starts empty.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        std::filesystem::path file = path;
        file += suffix;
        std::filesystem::remove(file, ec);
    }
    db_ = sqlite::open(path, sqlite::OpenMode::ReadWriteCreate);
    if (!db_ || !registerGramTokenizer(db_.get())) {
        db_.reset();
        return false;
    }
    // kBuildPragmas go first because page_size only takes effect before the first table is
    // created.
    bool ok = sqlite::exec(db_.get(), kBuildPragmas) &&
              sqlite::exec(db_.get(),
                           "BEGIN; "
                           "CREATE TABLE codelark_index(format BLOB NOT NULL, "
                           "version INTEGER NOT NULL, stamp TEXT); "
                           "CREATE TABLE docs(id INTEGER PRIMARY KEY, name BLOB NOT NULL, "
                           "code BLOB NOT NULL, remark BLOB NOT NULL, initials TEXT NOT NULL, "
                           "pinyin TEXT NOT NULL, raw INTEGER NOT NULL); "
                           // Every query adds these few nodes: found without reading the texts.
                           "CREATE INDEX docs_raw ON docs(id) WHERE raw <> 0");
    for (const std::string& table : gramTables()) {
        ok = ok && sqlite::exec(db_.get(), gramTableSql(table).c_str()) &&
             sqlite::exec(db_.get(), gramBuildSettingsSql(table).c_str());
    }
    // The stamp starts NULL, so stamp() answers nullopt until a build writes one.
    ok = ok &&
         sqlite::Statement(db_.get(), "INSERT INTO codelark_index VALUES(?1, ?2, NULL)")
             .bindBlob(1, kFormat)
             .bind(2, kVersion)
             .run() &&
         sqlite::exec(db_.get(), "COMMIT") && prepare();
    if (!ok) {
        close();
    }
    return ok;
}

void IndexFile::interruptWhen(const std::atomic<bool>& stop) {
    if (db_) {
        index::interruptWhen(db_.get(), stop);
    }
}

// Each table in gramTables() gets a write, a delete and a match statement at the same slot. They
// are kept for the life of the connection.
bool IndexFile::prepare() {
    sqlite3* db = db_.get();
    readDoc_ = sqlite::Statement(db, "SELECT name, code, remark FROM docs WHERE id = ?1");
    writeDoc_ =
        sqlite::Statement(db, "INSERT OR REPLACE INTO docs VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    deleteDoc_ = sqlite::Statement(db, "DELETE FROM docs WHERE id = ?1");
    rawIds_ = sqlite::Statement(db, "SELECT id FROM docs WHERE raw <> 0 ORDER BY id");
    gramWrites_.clear();
    gramDeletes_.clear();
    gramQueries_.clear();
    bool ok = readDoc_.valid() && writeDoc_.valid() && deleteDoc_.valid() && rawIds_.valid();
    for (const std::string& name : gramTables()) {
        gramWrites_.emplace_back(db, "INSERT INTO " + name + "(rowid, t) VALUES(?1, ?2)");
        gramDeletes_.emplace_back(
            db, "INSERT INTO " + name + "(" + name + ", rowid, t) VALUES('delete', ?1, ?2)");
        gramQueries_.emplace_back(
            db, "SELECT rowid FROM " + name + " WHERE " + name + " MATCH ?1 ORDER BY rowid");
        ok = ok && gramWrites_.back().valid() && gramDeletes_.back().valid() &&
             gramQueries_.back().valid();
    }
    return ok;
}

void IndexFile::close() {
    readDoc_ = {};
    writeDoc_ = {};
    deleteDoc_ = {};
    rawIds_ = {};
    gramWrites_.clear();
    gramDeletes_.clear();
    gramQueries_.clear();
    db_.reset();
    damaged_ = false;
}

std::optional<StoreStamp> IndexFile::stamp() {
    if (!db_) {
        return std::nullopt;
    }
    sqlite::Statement query(db_.get(), "SELECT stamp FROM codelark_index");
    if (!query.step()) {
        check(!query.failed() && query.valid());
        return std::nullopt;
    }
    if (query.columnIsNull(0)) {
        return std::nullopt;
    }
    return StoreStamp::fromText(query.columnBlob(0));
}

bool IndexFile::writeStamp(const StoreStamp& stamp) {
    return db_ && check(sqlite::Statement(db_.get(), "UPDATE codelark_index SET stamp = ?1")
                            .bindText(1, stamp.toText())
                            .run());
}

bool IndexFile::begin() {
    return db_ && check(sqlite::exec(db_.get(), "BEGIN IMMEDIATE"));
}

bool IndexFile::commit() {
    return db_ && check(sqlite::exec(db_.get(), "COMMIT"));
}

void IndexFile::rollback() {
    // sqlite3_get_autocommit returns 0 only inside a transaction, so a failed BEGIN or an ended
    // transaction is left alone.
    if (db_ && sqlite3_get_autocommit(db_.get()) == 0) {
        sqlite::exec(db_.get(), "ROLLBACK");
    }
}

bool IndexFile::putGrams(std::int64_t id, const NodeTexts& texts, bool remove) {
    // With remove set, the old texts feed the delete statements and docs is left alone. Otherwise
    // every nonempty text is written, then the docs row.
    const GramTexts g = gramTexts(texts);
    for (std::size_t i = 0; i < g.utf8.size(); ++i) {
        if (g.utf8[i].empty()) {
            continue;
        }
        const std::size_t table = gramTableOf(i, id);
        sqlite::Statement& s = remove ? gramDeletes_[table] : gramWrites_[table];
        if (!check(s.bind(1, id).bindBlob(2, g.utf8[i]).run())) {
            return false;
        }
    }
    return remove || putDoc(id, texts, g.raw);
}

bool IndexFile::putDoc(std::int64_t id, const NodeTexts& texts, bool raw) {
    const NamePinyin pinyin = namePinyin(texts.name);
    return check(writeDoc_.bind(1, id)
                     .bindBlob(2, texts.name)
                     .bindBlob(3, texts.code)
                     .bindBlob(4, texts.remark)
                     .bindText(5, pinyin.initials)
                     .bindText(6, pinyin.full)
                     .bind(7, raw ? 1 : 0)
                     .run());
}

bool IndexFile::add(std::int64_t id, const NodeTexts& texts, std::string& code) {
    if (!db_) {
        return false;
    }
    GramTexts g = gramTexts(texts);
    // Starts at 1: the code's grams are handed back in code for a CodeGramBuilder instead of being
    // written here.
    for (std::size_t i = 1; i < g.utf8.size(); ++i) {
        if (!g.utf8[i].empty() &&
            !check(gramWrites_[gramTableOf(i, id)].bind(1, id).bindBlob(2, g.utf8[i]).run())) {
            return false;
        }
    }
    code = std::move(g.utf8[0]);
    return putDoc(id, texts, g.raw);
}

bool IndexFile::finishOwnTables() {
    bool ok = db_ != nullptr;
    // Only the slots after the code parts are merged here; the code tables are merged in the
    // builders' files.
    for (std::size_t table = kCodeGramParts; table < gramTables().size(); ++table) {
        ok = ok && check(sqlite::exec(db_.get(), gramFinishSql(gramTables()[table]).c_str()));
    }
    return ok;
}

bool IndexFile::takeCodeGrams(const std::vector<std::filesystem::path>& codeGramFiles) {
    if (!db_ || codeGramFiles.size() != static_cast<std::size_t>(kCodeGramParts)) {
        return false;
    }
    // Each code table's own rows (its segments, their term index, its settings) replace the
    // empty table's; the connection is opened anew afterwards, so nothing of the empty tables is
    // remembered.
    bool ok = true;
    for (int part = 0; ok && part < kCodeGramParts; ++part) {
        const std::string t = codeGramTable(part);
        // Each builder's file is attached read-only. Its _data, _idx and _config rows then replace
        // this file's, so the code table takes the builder's segments and settings.
        ok = check(sqlite::Statement(db_.get(), "ATTACH ?1 AS built")
                       .bindText(1, sqlite::fileUri(codeGramFiles[static_cast<std::size_t>(part)],
                                                    sqlite::OpenMode::ReadOnly))
                       .run());
        for (const char* shadow : {"_data", "_idx", "_config"}) {
            ok = ok && check(sqlite::exec(
                           db_.get(), ("DELETE FROM main." + t + shadow + "; INSERT INTO main." +
                                       t + shadow + " SELECT * FROM built." + t + shadow)
                                          .c_str()));
        }
        sqlite::exec(db_.get(), "DETACH built");
    }
    return ok;
}

bool IndexFile::put(std::int64_t id, const NodeTexts& texts) {
    if (!db_) {
        return false;
    }
    const std::optional<NodeTexts> old = this->texts(id);
    if (old && *old == texts) {
        return true;
    }
    // The old grams are deleted before the new ones are written; a node not yet held skips the
    // delete.
    return (!old || putGrams(id, *old, true)) && putGrams(id, texts, false);
}

bool IndexFile::remove(std::int64_t id) {
    if (!db_) {
        return false;
    }
    const std::optional<NodeTexts> old = texts(id);
    if (!old) {
        // A node the index does not hold counts as removed, unless the file is marked damaged, as
        // a failed read in texts() does.
        return !damaged_;
    }
    return putGrams(id, *old, true) && check(deleteDoc_.bind(1, id).run());
}

std::optional<std::vector<std::int64_t>> IndexFile::ids() {
    if (!db_) {
        return std::nullopt;
    }
    std::vector<std::int64_t> out;
    sqlite::Statement query(db_.get(), "SELECT id FROM docs ORDER BY id");
    while (query.step()) {
        out.push_back(query.columnInt(0));
    }
    if (!check(!query.failed() && query.valid())) {
        return std::nullopt;
    }
    return out;
}

std::optional<NodeTexts> IndexFile::texts(std::int64_t id) {
    if (!db_) {
        return std::nullopt;
    }
    std::optional<NodeTexts> out;
    if (readDoc_.bind(1, id).step()) {
        out = NodeTexts{readDoc_.columnBlob(0), readDoc_.columnBlob(1), readDoc_.columnBlob(2)};
    }
    // readDoc_ is reset after every read so the next bind starts fresh. A failed step gives
    // nullopt, not a missing node.
    const bool failed = readDoc_.failed();
    readDoc_.reset();
    check(!failed);
    return failed ? std::nullopt : out;
}

std::optional<std::vector<std::int64_t>> IndexFile::candidates(TextColumn column,
                                                               std::string_view gbText) {
    if (!db_) {
        return std::nullopt;
    }
    const std::string utf8 = text::toUtf8(gbText);
    if (text::fromUtf8(utf8) != gbText) {
        return std::nullopt;
    }
    // At most kMostGrams grams make the MATCH expression; empty means the text is too short to
    // give one.
    const std::string query = gramQuery(utf8, kMostGrams);
    if (query.empty()) {
        return std::nullopt;
    }
    std::vector<std::int64_t> out;
    bool failed = false;
    if (column == TextColumn::Code) {
        // The parts hold different nodes: their lists only need merging.
        for (int part = 0; !failed && part < kCodeGramParts; ++part) {
            std::vector<std::int64_t> ids;
            failed = !matchAll(static_cast<std::size_t>(part), query, ids);
            std::vector<std::int64_t> merged;
            merged.reserve(out.size() + ids.size());
            // Each part returns ascending ids, and no id is in two parts, so merging keeps the
            // list sorted without duplicates: {2, 4} and {1, 3} give {1, 2, 3, 4}.
            std::merge(out.begin(), out.end(), ids.begin(), ids.end(), std::back_inserter(merged));
            out = std::move(merged);
        }
    } else {
        failed = !matchAll(kCodeGramParts + static_cast<std::size_t>(column) - 1, query, out);
    }
    std::vector<std::int64_t> raw;
    // Raw nodes come from the partial index docs_raw and join every answer, since their grams may
    // not reflect their bytes.
    while (!failed && rawIds_.step()) {
        raw.push_back(rawIds_.columnInt(0));
    }
    failed = failed || rawIds_.failed();
    rawIds_.reset();
    if (!check(!failed)) {
        return std::nullopt;
    }
    if (!raw.empty()) {
        std::vector<std::int64_t> merged;
        // set_union, not merge: a raw node that also matched must appear only once.
        std::set_union(out.begin(), out.end(), raw.begin(), raw.end(), std::back_inserter(merged));
        out = std::move(merged);
    }
    return out;
}

bool IndexFile::matchAll(std::size_t table, const std::string& query,
                         std::vector<std::int64_t>& out) {
    sqlite::Statement& match = gramQueries_[table];
    match.bindText(1, query);
    while (match.step()) {
        out.push_back(match.columnInt(0));
    }
    const bool failed = match.failed();
    match.reset();
    return !failed;
}

bool IndexFile::forEachName(const std::function<void(std::int64_t, std::string_view,
                                                     std::string_view, std::string_view)>& visit) {
    if (!db_) {
        return false;
    }
    sqlite::Statement query(db_.get(), "SELECT id, name, initials, pinyin FROM docs ORDER BY id");
    while (query.step()) {
        // The views are used only during this call of visit, while the row they come from is
        // current.
        visit(query.columnInt(0), query.columnBlob(1), query.columnBlob(2), query.columnBlob(3));
    }
    return check(!query.failed() && query.valid());
}

}  // namespace codelark::index
