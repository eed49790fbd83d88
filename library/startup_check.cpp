/*
 * Judges, once the open store has been opened, whether it may replace its start-up copies, and
 * words the warnings the start shows. checkBeforeCopy runs the store's whole check first and stops
 * at any damage, so the record counts are filled in only for a whole store. The copy is read
 * through an immutable connection, so reading it never leaves a lock or journal beside it.
 * checkFindingText then turns the resulting StartCheck into GB18030 text naming both files.
 */
#include "library/startup_check.h"

#include "library/file_pairing.h"
#include "library/sqlite_statement.h"
#include "text/gb_literal.h"
#include "text/gb_text.h"

namespace codelark {

namespace {

std::string displayPath(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return text::fromUtf8(std::string(utf8.begin(), utf8.end()));
}

int liveRecords(const RecordStore& store) {
    int live = 0;
    // Record numbers run from 1 to recordCount inclusive; for example, 5 records of which 2 are
    // deleted give 3.
    for (int record = 1; record <= store.recordCount(); ++record) {
        live += store.isDeleted(record) ? 0 : 1;
    }
    return live;
}

const std::string& keptOnRestore() {
    return GB(
        "选择“是”时，当前的数据库文件会先改名保存（文件名后加“.before-restore-日期时间”），"
        "不会被删除。");
}

// The record-file stamp of the copy: the store's own when the copy was made of it.
std::optional<std::int64_t> copyStamp(const std::filesystem::path& edbPath) {
    // A file that is not a rollback-journal database gives no stamp, so a drop in records cannot
    // be excused by it.
    if (sqlite::checkRollbackDatabase(edbPath) != sqlite::FileCheck::Database) {
        return std::nullopt;
    }
    const sqlite::Connection db = sqlite::open(edbPath, sqlite::OpenMode::Immutable);
    return db ? readPairStamp(db.get(), "main") : std::nullopt;
}

}  // namespace

int liveRecordsInFile(const std::filesystem::path& edbPath) {
    if (sqlite::checkRollbackDatabase(edbPath) != sqlite::FileCheck::Database) {
        return -1;
    }
    // Taken as it stands: no lock, no journal, nothing written beside it.
    const sqlite::Connection db = sqlite::open(edbPath, sqlite::OpenMode::Immutable);
    if (!db) {
        return -1;
    }
    // Counts the same records as liveRecords does on the open store; when no row comes back, the
    // result is -1.
    sqlite::Statement count(db.get(), "SELECT count(*) FROM records WHERE deleted = 0");
    return count.step() ? static_cast<int>(count.columnInt(0)) : -1;
}

StartCheck checkBeforeCopy(RecordStore& store, const std::filesystem::path& edbCopy,
                           std::optional<std::int64_t> copiedAt) {
    StartCheck check;
    check.damage = store.checkWhole();
    if (check.damage != StoreDamage::None) {
        return check;
    }
    check.storeRecords = liveRecords(store);
    check.copyRecords = liveRecordsInFile(edbCopy);
    // A missing copy counts -1 and so never exceeds the store's count. For example, a store of 8
    // against a copy of 10 is fewer unless copiedAt holds a stamp equal to the copy's own; a
    // nullopt stamp from the copy never matches.
    check.fewerRecords =
        check.storeRecords < check.copyRecords && !(copiedAt && copiedAt == copyStamp(edbCopy));
    return check;
}

std::string checkFindingText(const StartCheck& check, const std::filesystem::path& edbPath,
                             bool copiesThere) {
    const std::string edb = displayPath(edbPath);
    const std::string edt = displayPath(RecordStore::memoPathFor(edbPath));
    // Without copies there is nothing to restore, and no question that a "Yes" could answer.
    const std::string kept = copiesThere
                                 ? GB("程序没有用它覆盖启动时自动创建的副本。") + keptOnRestore()
                                 : std::string();
    // Each kind of damage has its own text, and the question about restoring is added only when
    // copies exist.
    switch (check.damage) {
        case StoreDamage::Structure:
            return GB("数据库“") + edb + GB("”或“") + edt +
                   GB("”的文件结构已损坏（完整性检查未通过）。") + kept;
        case StoreDamage::MemoText:
            return GB("数据库“") + edb + GB("”中有代码或备注与保存时的校验值不符，数据文件“") +
                   edt + GB("”可能已损坏。") + kept;
        case StoreDamage::Unpaired:
            return GB("数据库文件“") + edb + GB("”和“") + edt +
                   GB("”不是同一次保存留下的（其中一个可能被旧文件替换，或被其他程序改过）。") +
                   kept;
        case StoreDamage::None:
            break;
    }
    // Reached only for a whole store with fewer records, so both counts here are real and "No"
    // keeps the store.
    return GB("数据库“") + edb + GB("”中的节点（") + text::fromInteger(check.storeRecords) +
           GB(" 个）比程序上次启动时自动创建的副本（") + text::fromInteger(check.copyRecords) +
           GB(" 个）少，程序没有用它覆盖副本。选择“否”将保留当前数据库，并用它更新副本。") +
           keptOnRestore();
}

std::string missingStoreText(const std::filesystem::path& edbPath) {
    return GB("找不到数据库文件“") + displayPath(edbPath) + GB("”。");
}

}  // namespace codelark
