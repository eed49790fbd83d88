/*
 * Builds a fresh index. Each live record is read in batches under short read locks. Its name and
 * remark grams go into a new file beside the index, and its UTF-8 code goes to a CodeGramBuilder
 * chosen by id. When every table is finished, the stamp is written and the code tables are copied
 * in, the new file is renamed over the index. On failure or cancel the new file is deleted.
 */
#include "index/index_build.h"

#include <memory>
#include <string>
#include <vector>

#include "index/code_gram_builder.h"
#include "index/index_file.h"
#include "library/code_library.h"

namespace codelark::index {

namespace {

// Records read under one read lock: long enough to keep the page cache warm, short enough that a
// commit of the program never waits long for the lock.
constexpr int kRecordsPerReadLock = 256;

}  // namespace

std::filesystem::path buildPathFor(const std::filesystem::path& indexPath) {
    std::filesystem::path building = indexPath;
    building += ".building";
    return building;
}

bool buildIndex(const std::filesystem::path& edbPath, const std::atomic<bool>& cancel) {
    // The stamp is read before the store is opened, so a commit made during the build leaves the
    // stored stamp older than the store's.
    const std::optional<StoreStamp> stamp = readStoreStamp(edbPath);
    RecordStore store;
    if (!stamp || !store.openStore(edbPath, true)) {
        return false;
    }
    const std::filesystem::path indexPath = IndexFile::pathFor(edbPath);
    const std::filesystem::path building = buildPathFor(indexPath);
    std::vector<std::filesystem::path> codeGramFiles;
    for (int part = 0; part < kCodeGramParts; ++part) {
        codeGramFiles.push_back(building);
        codeGramFiles.back() += "-code" + std::to_string(part);
    }
    IndexFile file;
    bool ok = file.create(building) && file.begin();
    // Called even when create failed; IndexFile::interruptWhen does nothing without a connection.
    file.interruptWhen(cancel);
    {
        std::vector<std::unique_ptr<CodeGramBuilder>> codeGrams;
        for (int part = 0; part < kCodeGramParts; ++part) {
            codeGrams.push_back(std::make_unique<CodeGramBuilder>(
                codeGramFiles[static_cast<std::size_t>(part)], codeGramTable(part), cancel));
        }
        std::string code;
        const int count = store.recordCount();
        // Record numbers run from 1 to count. With 256 a lock, 600 records take locks for 1–256,
        // 257–512 and 513–600.
        for (int first = 1; ok && first <= count; first += kRecordsPerReadLock) {
            RecordStore::ReadScope lock(store);
            for (int number = first; ok && number < first + kRecordsPerReadLock && number <= count;
                 ++number) {
                // Looked at for every node: a node's code may be megabytes long.
                if (cancel.load()) {
                    ok = false;
                    break;
                }
                if (store.isDeleted(number)) {
                    continue;
                }
                const std::int64_t id = store.recordId(number);
                ok = file.add(id,
                              NodeTexts{store.readText(number, kFieldName),
                                        store.readText(number, kFieldCode),
                                        store.readText(number, kFieldRemark)},
                              code);
                if (ok && !code.empty()) {
                    // The moved-from string is assigned again by the next add, so one buffer
                    // serves every node.
                    codeGrams[static_cast<std::size_t>(codeGramPart(id))]->add(id, std::move(code));
                }
            }
        }
        // Cut short, the builders are left to their destructors, which drop what they have.
        ok = ok && file.finishOwnTables();
        for (const auto& builder : codeGrams) {
            ok = ok && builder->finish();
        }
        ok = ok && file.writeStamp(*stamp) && file.commit() && !cancel.load() &&
             file.takeCodeGrams(codeGramFiles);
    }
    // The builders' files are removed whether or not the build succeeded; leaving the block has
    // already destroyed the builders.
    std::error_code removeError;
    for (const std::filesystem::path& codeGramFile : codeGramFiles) {
        std::filesystem::remove(codeGramFile, removeError);
    }
    file.close();
    store.closeStore();
    std::error_code ec;
    if (ok) {
        // Removed so that no log or shared-memory file of the old index lies beside the renamed
        // one.
        for (const char* suffix : {"-wal", "-shm"}) {
            std::filesystem::path stale = indexPath;
            stale += suffix;
            std::filesystem::remove(stale, ec);
        }
        std::filesystem::rename(building, indexPath, ec);
        ok = !ec;
    }
    if (!ok) {
        // Also removes a complete build file whose rename failed.
        std::filesystem::remove(building, ec);
    }
    return ok;
}

}  // namespace codelark::index
