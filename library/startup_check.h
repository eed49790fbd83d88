#pragma once
// What the start looks at before it lets the store replace its start-up copies: a store whose
// damage SQLite does not notice by itself, or one that lost records since the copy was made,
// would otherwise take the last good copy with it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "library/record_store.h"

namespace codelark {

struct StartCheck {
    StoreDamage damage = StoreDamage::None;
    /// The store is whole but holds fewer live records than the copy.
    bool fewerRecords = false;
    int storeRecords = 0;
    int copyRecords = 0;
};

/// Checks the open store as a whole (RecordStore::checkWhole), then compares its live records
/// with those of the ".edb" copy at `edbCopy` (an unreadable or missing copy counts as none).
/// Fewer records count only when the store has not come from that very copy through this
/// program's own commits: `copiedAt` is the store's RecordStore::copiedAtStamp() as it was
/// before this start remembered its new copy. Nodes the user deleted are no finding.
StartCheck checkBeforeCopy(RecordStore& store, const std::filesystem::path& edbCopy,
                           std::optional<std::int64_t> copiedAt);

/// The records not marked deleted in the store's ".edb" file at `edbPath`, read without
/// changing it; -1 when it cannot be read as a store.
int liveRecordsInFile(const std::filesystem::path& edbPath);

/// The warning (GB18030) for what the check found, naming the store's files.
/// `copiesThere` says whether start-up copies exist to be offered.
std::string checkFindingText(const StartCheck& check, const std::filesystem::path& edbPath,
                             bool copiesThere);

/// The warning (GB18030) for a store file that is gone while its start-up copies are there.
std::string missingStoreText(const std::filesystem::path& edbPath);

}  // namespace codelark
