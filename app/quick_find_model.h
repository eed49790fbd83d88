#pragma once
// The rows of the quick-find box: one per hit, in the order quick find gives them. What a row
// shows (name, folder path, the line holding the hit) is worked out only when the row is drawn.

#include <QAbstractListModel>
#include <string>
#include <vector>

#include "index/quick_find.h"
#include "index/search_index.h"
#include "library/code_library.h"

namespace codelark::app {

class ImageList;

/// What the quick find reads: the library (its tree and its records) and its search index.
struct QuickFindSources {
    CodeLibrary& library;
    index::SearchIndex& searchIndex;
};

class QuickFindModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        FolderRole = Qt::UserRole + 1,  // QString: the node's folder path
        DetailRole,                     // QString: the line with the hit, or the name's pinyin
        NameHitRole,                    // QPoint: start and length of the hit in the name
        DetailHitRole,                  // QPoint: start and length of the hit in the detail
        ItemIndexRole,                  // int
    };

    QuickFindModel(QuickFindSources sources, const ImageList& images, QObject* parent);

    /// Runs quick find for `gbQuery` below `subtreeRoot` and shows its first hits.
    void search(const std::string& gbQuery, int subtreeRoot);
    const std::vector<index::QuickFindHit>& hits() const { return hits_; }
    /// The text the hits were found for (GB18030).
    const std::string& query() const { return query_; }
    /// Whether hits follow the ones listed (the view lists them when scrolled to the end).
    bool hasMore() const { return more_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& row, int role) const override;

private:
    QuickFindSources sources_;
    const ImageList& images_;
    std::string query_;
    int subtreeRoot_ = 0;
    unsigned long long treeVersion_ = 0;  // of the tree the hits were found in
    std::vector<index::QuickFindHit> hits_;
    bool more_ = false;
};

}  // namespace codelark::app
