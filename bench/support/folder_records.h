// The records of the benchmarks' folder libraries: top folders of middle folders of leaves,
// written in display order with their parents' positions, so that a library loads that shape.
#pragma once

#include <string>

#include "library/node_kind.h"
#include "library/record_store.h"

namespace codelark::bench {

/// ItemIndex of top folder t, and of middle folder m inside it, once the records are loaded.
inline int topFolderIndex(int t, int middles, int leaves) {
    return 1 + t * (1 + middles * (1 + leaves));
}
inline int middleFolderIndex(int t, int m, int middles, int leaves) {
    return topFolderIndex(t, middles, leaves) + 1 + m * (1 + leaves);
}

/// Adds the records, every leaf with `code`, in one transaction.
inline void addFolderRecords(RecordStore& store, int tops, int middles, int leaves,
                             const std::string& code) {
    RecordStore::Transaction transaction(store);
    const auto add = [&store](const std::string& name, int parent, int kind,
                              const std::string& text) {
        store.addRecord({name, std::to_string(parent), std::to_string(kind), text});
    };
    for (int t = 0; t < tops; ++t) {
        add("T" + std::to_string(t), 0, kFolder, {});
        for (int m = 0; m < middles; ++m) {
            add("M" + std::to_string(m), topFolderIndex(t, middles, leaves), kFolder, {});
            for (int l = 0; l < leaves; ++l) {
                add("L" + std::to_string(l), middleFolderIndex(t, m, middles, leaves), kSubroutine,
                    code);
            }
        }
    }
}

}  // namespace codelark::bench
