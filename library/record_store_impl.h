#pragma once
#include <optional>
// Inside the record store: the SQLite connection with the memo file attached as "memo", and an
// in-memory copy of everything but the memo fields, so that reading names, numbers and links
// costs no SQL, and writes of unchanged values cost nothing.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "library/record_store.h"
#include "library/sqlite_statement.h"
#include "library/store_file_lock.h"

namespace codelark {

inline constexpr int kStructureOnly = StoreObserver::kStructureOnly;
inline constexpr std::int64_t kNoLink = std::numeric_limits<std::int64_t>::min();

struct RecordStore::Impl {
    // Values of one non-memo field for every record; texts for Text fields, numbers otherwise.
    struct Column {
        std::vector<std::string> texts;
        std::vector<std::int64_t> numbers;
    };

    sqlite::Connection db;
    StoreFileLock fileLock;  // held while open for writing; released after the connection
    std::filesystem::path path;
    bool readOnly = false;
    StoreOpenError lastOpenError = StoreOpenError::None;
    std::vector<FieldSpec> fields;

    // Indexed by record number - 1, in the order added (ascending row id).
    std::vector<std::int64_t> rowids;
    std::vector<char> deleted;
    std::vector<std::int64_t> linkParent;  // a row id, 0 for the root, -1 for none, or kNoLink
    std::vector<std::int64_t> linkOrder;
    std::vector<Column> columns;  // indexed by field number - 1; memo fields stay empty
    std::size_t markedCount = 0;

    // Node identifiers and memo stamps (record_store_identity.cpp), indexed like rowids; an
    // identifier is empty only in a store opened read-only before it had any.
    std::vector<std::string> nodeIds;
    std::vector<std::int64_t> memoStamps;
    std::unordered_map<std::string, std::int64_t> rowidOfNodeId;
    std::int64_t lastMemoStamp = 0;
    bool hasIdentity = false;
    bool hasChecksums = false;  // the memo file keeps a checksum per text
    // Pairing (library/file_pairing.h): whether the files carried the same stamp when opened,
    // whether they keep stamps at all, and whether the open transaction wrote anything.
    bool paired = true;
    bool hasPairing = false;
    bool stampPending = false;
    // The record file's stamp when the start-up copy was made of the files, written with the
    // next commit (RecordStore::rememberCopy).
    std::optional<std::int64_t> copiedAtPending;
    // The stamp both files were last given; a record file that still holds it after a
    // transaction was not written by it (only memos were).
    std::optional<std::int64_t> lastPairStamp;
    std::vector<RecordObserver*> observers;  // kept across close and reopen

    int depth = 0;          // open Transactions, kept across close and reopen
    bool poisoned = false;  // a write of the open transaction failed: skip the rest of it
    StoreObserver* observer = nullptr;
    bool writesNoted = false;  // the observer heard of writes inside the open Transaction
    std::string writeFailure;  // why the first failed write since it was last taken failed
    bool refusedWrite = false;
    std::function<void()> problemHandler;

    // Per field: UPDATE of the fixed column, or UPSERT of the memo column; memo reads.
    std::vector<sqlite::Statement> writeStatements;
    std::vector<sqlite::Statement> memoReads;
    sqlite::Statement insertRecord;
    sqlite::Statement markRecord;
    sqlite::Statement unmarkRecord;
    sqlite::Statement updateLink;
    sqlite::Statement insertNodeId;
    sqlite::Statement updateNodeId;
    sqlite::Statement stampMemo;
    sqlite::Statement writeChecksum;
    sqlite::Statement readChecksum;
    sqlite::Statement writeMainPair;
    sqlite::Statement writeMemoPair;
    sqlite::Statement writeCopiedAt;

    template <typename Call>
    void notify(Call call) const {
        for (RecordObserver* each : observers) {
            call(*each);
        }
    }

    bool isOpen() const { return db != nullptr; }
    int count() const { return static_cast<int>(rowids.size()); }
    bool validRecord(int number) const { return number >= 1 && number <= count(); }
    bool isMemo(int field) const {
        return fields[static_cast<std::size_t>(field - 1)].type == FieldType::Memo;
    }
    bool validField(int field) const {
        return field >= 1 && field <= static_cast<int>(fields.size());
    }

    // --- Writing ------------------------------------------------------------------------------
    void begin() { ++depth; }
    void end();
    /// A write outside any Transaction is still a commit of its own, so that it carries the
    /// pairing stamp like every other.
    class WriteScope final {
    public:
        explicit WriteScope(Impl& impl) : impl_(impl) { impl_.begin(); }
        ~WriteScope() { impl_.end(); }
        WriteScope(const WriteScope&) = delete;
        WriteScope& operator=(const WriteScope&) = delete;

    private:
        Impl& impl_;
    };
    /// Whether a write may go ahead; opens the SQLite transaction that a Transaction asked for.
    bool prepareWrite();
    /// After a statement ran: on failure, drop the transaction and reload from the files.
    bool finishWrite(bool ok);
    void rollbackAndReload();
    /// Tells the observer about a write that went through; writesEnded() follows at once unless
    /// a Transaction is open.
    void noteWrite(std::int64_t recordId, int field);
    /// Keeps the reason of the failure that just happened (before a rollback replaces it).
    void noteFailure();
    void noteRefusal();

    // --- Opening (record_store_open.cpp) --------------------------------------------------------
    /// `withoutMemos`: the record file alone, read-only, with an empty memo file in memory.
    bool open(const std::filesystem::path& edbPath, bool readOnlyOpen, bool withoutMemos = false);
    bool attachEmptyMemos();
    StoreOpenError loadFields();
    bool loadRecords();
    bool prepareStatements();
    void close();

    // --- Node identity (record_store_identity.cpp) ----------------------------------------------
    bool loadIdentity();
    bool prepareIdentityStatements();
    /// Gives every record without an identifier a new one, in one commit.
    bool assignMissingNodeIds();
    /// Records the identifier of a record just added (inside the running write).
    bool insertIdentity(std::int64_t rowid, const std::string& id);
    /// Marks a record's memo as written (inside the running write).
    bool stampMemoWrite(std::size_t row);
    /// Moves the identity of row `from` to row `to` while a purge closes the gaps.
    void compactIdentity(std::size_t to, std::size_t from);
    void resizeIdentity(std::size_t rows);

    // --- Memo checksums (record_store_checksums.cpp)
    // ----------------------------------------------
    bool prepareChecksumStatements();
    /// Keeps the checksum of a memo text just written (inside the running write).
    bool storeChecksum(std::int64_t rowid, int field, std::string_view text);

    // --- Pairing and the whole-store check (record_store_check.cpp) ------------------------------
    bool preparePairingStatements();
    /// Writes a new pairing stamp into both files (inside the running write, before its commit).
    bool writePairStamps();
    /// Every memo text against its checksum, in one pass over the memo table.
    StoreDamage checkMemoTexts();

    // Row id of a record number (0 and -1 pass through); record number of a row id.
    std::int64_t rowidOf(int recordNumber) const;
    int numberOfRowid(std::int64_t rowid) const;
};

/// Column name of a field in the records or memo table: "f" and its number.
std::string fieldColumn(int field);

}  // namespace codelark
