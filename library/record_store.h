#pragma once
// A single-table record database with delete marks and purge, kept in two
// files with one base name: the ".edb" file (an SQLite database with the fixed fields and the
// delete marks) and the ".edt" file beside it (attached; the memo fields). One commit spans both.
//
// Record numbers are 1-based in the order the records were added. A marked record keeps its
// number until purgeDeleted(), which removes the marked records and renumbers the rest in order.
// Every record is read and written by its number; a number out of range reads as an empty record
// and takes no writes. With no store open, recordCount() is 0 and everything else does nothing.
// Every write is committed before the call returns, unless a Transaction is open, in which case it
// is committed, with every other write of that transaction, when the outermost Transaction ends.
//
// Beside the declared fields each record keeps a hidden structural link (the parent record and
// an order among siblings) that the code library uses to bring the tree back exactly.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace codelark {

enum class FieldType { Text, Integer, Boolean, Memo };

struct FieldSpec {
    std::string name;  // GB18030
    FieldType type = FieldType::Text;
    int textLength = 0;  // maximum bytes of a Text field
};

/// The hidden link of a record: its parent's record number (0: the root, -1: no parent record
/// exists any more) and its place among its siblings (ascending).
struct RecordLink {
    int parentRecord = 0;
    std::int64_t order = 0;

    bool operator==(const RecordLink&) const = default;
};

/// Hears of every change a store makes to its records while the change is made, so that the
/// change can be taken back later. fieldAboutToChange() runs before a write that changes a
/// value, so the old value can still be read.
class RecordObserver {
public:
    virtual ~RecordObserver() = default;
    virtual void fieldAboutToChange(int /*record*/, int /*field*/) {}
    virtual void recordAdded(int /*record*/) {}
    /// The record's delete mark was set (true) or taken away (false).
    virtual void recordMarked(int /*record*/, bool /*marked*/) {}
};

/// Why the last openStore() failed. Only NotAStore means the files are not a store of ours (or
/// are damaged); Inaccessible covers locks, permissions and I/O errors, which may pass; InUse:
/// another program has the store open for writing (library/store_file_lock.h). MemoMissing and
/// MemoForeign: the record file is whole, but its ".edt" is not there, or belongs to another
/// library (their identities differ); openRecordsOnly() still shows the records then.
enum class StoreOpenError {
    None,
    Missing,
    NotAStore,
    Inaccessible,
    InUse,
    MemoMissing,
    MemoForeign
};

/// What checkWhole() found: nothing, pages that SQLite finds malformed in either file, a memo
/// text that no longer matches its checksum, or two files that were not last written together.
enum class StoreDamage { None, Structure, MemoText, Unpaired };

/// Told about the writes of a store, so that data derived from its records (a search index) can
/// follow them. recordWritten() comes for every write that went through: a field (its number), an
/// added record (field 0), a delete mark or hidden link (kStructureOnly), a purge or clear (id 0:
/// any record may be gone). writesEnded() follows once the outermost write or Transaction is
/// over, committed or rolled back, when the files hold what the store now reads.
class StoreObserver {
public:
    static constexpr int kStructureOnly = -1;

    virtual ~StoreObserver() = default;
    virtual void recordWritten(std::int64_t recordId, int field) = 0;
    virtual void writesEnded() = 0;
    /// The store was opened (again): its files may now be other ones, as after a restore.
    virtual void storeOpened() {}
};

class RecordStore final {
public:
    RecordStore();
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    /// Creates both files, empty, with these fields (the store is not opened). False when either
    /// file cannot be created; an existing store at that path is not overwritten (false).
    bool createStore(const std::filesystem::path& edbPath, const std::vector<FieldSpec>& fields);
    /// Opens an existing store; false when it is not a readable store of ours. A previous store
    /// is closed first. `readOnly` opens without any write (no journal recovery, no purge); a
    /// store that a killed run left in the middle of a commit then does not open (Inaccessible)
    /// until a read-write open has rolled its journal back. A store open for writing holds the
    /// system's lock on its record file until it is closed: a second open for writing, in this
    /// process or another, fails (InUse) meanwhile; reading opens never wait for it.
    bool openStore(const std::filesystem::path& edbPath, bool readOnly = false);
    /// Opens the ".edb" file alone, read-only, as if its ".edt" held no texts: every memo field
    /// reads "". For a record file whose memo file is missing or another library's: the nodes
    /// can be seen, and nothing is written or moved.
    bool openRecordsOnly(const std::filesystem::path& edbPath);
    void closeStore();
    StoreOpenError lastOpenError() const;
    bool isOpen() const;
    bool isReadOnly() const;

    /// Checks the open store as a whole before it is trusted (the start-up copy): the pairing
    /// of its two files as they were opened, the structure of every page of both
    /// (quick_check), and every memo text against its checksum. Reads both files once.
    StoreDamage checkWhole();
    /// The record file's pairing stamp that the store had when its files were last taken as the
    /// start-up copy (rememberCopy()); nullopt when they never were since the store has stamps.
    /// Equal to the copy's own stamp, it says the store has come from that copy through this
    /// program's commits alone.
    std::optional<std::int64_t> copiedAtStamp() const;
    /// Remembers the record file's pairing stamp as it stands, right after the start-up copy was
    /// made of the files; the next commit writes it (the start itself writes nothing). False
    /// when the store keeps no stamps.
    bool rememberCopy();

    /// The system's reason (GB18030) why a write failed since the last call, which forgets it;
    /// empty when every write went through. A failed write takes the rest of its transaction
    /// with it, and the records are read back from the files, so the store holds what they hold.
    std::string takeWriteFailure();
    /// Whether a write failed since the last takeWriteFailure() (which it leaves to be taken).
    bool hasWriteFailure() const;
    /// Whether a write was refused since the last call because the store is open read-only.
    bool takeRefusedWrite();
    /// Called whenever a write fails or is refused, so that the caller can settle it once the
    /// command that wrote has ended.
    void setWriteProblemHandler(std::function<void()> handler);
    const std::filesystem::path& path() const;
    /// The ".edt" file that belongs to an ".edb" path: same base name, extension ".edt".
    static std::filesystem::path memoPathFor(const std::filesystem::path& edbPath);

    const std::vector<FieldSpec>& fields() const;

    int recordCount() const;

    /// Field numbers are 1-based. Text and memo fields read as their text ("" if never written);
    /// integer fields as decimal text; boolean fields as "真" or "假". A memo field is read from
    /// the file on each call: read it only where its text is needed.
    std::string readText(int record, int field) const;
    /// As readText, and whether the text is still the one that was written: false when the
    /// memo file keeps a checksum for it that the bytes read no longer match (the file was
    /// damaged). Texts without a checksum (fixed fields, texts an older program wrote) count as
    /// intact.
    std::string readCheckedText(int record, int field, bool& intact) const;
    /// Integer fields as their value; text fields parsed leniently; booleans 1 or 0.
    std::int64_t readInteger(int record, int field) const;
    bool readBool(int record, int field) const;

    /// Replaces a field of a record. A text longer than a Text field's maximum keeps its first
    /// bytes up to it, cut at a character boundary. Integer fields parse the text leniently and
    /// boolean fields take "真" as true. Writing the value a field already has writes nothing.
    void writeText(int record, int field, std::string_view value);
    void writeInteger(int record, int field, std::int64_t value);
    void writeBool(int record, int field, bool value);

    /// Appends a record with these values (text forms, as writeText takes them) for the first
    /// fields; fields not given are "", 0 or false. Returns its number (0 when no store is open
    /// or the write failed).
    int addRecord(const std::vector<std::string>& values);
    void markDeleted(int record);
    /// Takes the delete mark off a record again (it is as if never deleted); nothing when it is
    /// not marked.
    void unmarkDeleted(int recordNumber);
    bool isDeleted(int recordNumber) const;
    void purgeDeleted();
    void clearStore();

    /// A record's id: fixed for the life of the record, across purges (unlike its number); 0 for
    /// a number out of range. recordNumberOfId() gives -1 for an id no record has.
    std::int64_t recordId(int recordNumber) const;
    int recordNumberOfId(std::int64_t recordId) const;

    /// One observer at a time; nullptr detaches. The observer must outlive its attachment.
    void setObserver(StoreObserver* observer);

    /// The hidden link of a record; nullopt when it never had one.
    std::optional<RecordLink> readLink(int recordNumber) const;
    void writeLink(int recordNumber, const RecordLink& link);

    /// The node identifier of a record (library/node_identity.h): unique in the store and kept
    /// for the node's life; "" for no record, or in a store opened read-only before it had any.
    std::string nodeId(int recordNumber) const;
    /// The record that carries an identifier; 0 when none does.
    int recordOfNodeId(std::string_view id) const;
    /// Gives a record another identifier (a node brought in from elsewhere keeps its own). False
    /// when it is malformed or another record carries it.
    bool setNodeId(int recordNumber, std::string_view id);
    /// Every memo write stamps its record with the next value of one counter of the store, so
    /// that the memos written since a moment are found without reading them; 0: never stamped.
    std::int64_t memoStamp(int recordNumber) const;
    std::int64_t lastMemoStamp() const;

    /// Observers hear of record changes as they are made; the store does not own them.
    void addObserver(RecordObserver* observer);
    void removeObserver(RecordObserver* observer);

    /// Groups writes into one commit; nests (only the outermost one commits).
    class Transaction final {
    public:
        explicit Transaction(RecordStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        RecordStore& store_;
    };

    /// Reads many records under one read lock (a scan over the whole library); writes inside it
    /// are grouped as in a Transaction.
    class ReadScope final {
    public:
        explicit ReadScope(RecordStore& store);
        ~ReadScope();
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;

    private:
        RecordStore& store_;
    };

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace codelark
