/*
 * Keeps the hits of index::quickFindFirst together with the query, subtree root and tree version
 * they were found for. search() replaces them in a model reset; fetchMore() reruns the same search
 * with a larger limit and appends only the new tail, or resets when the tree changed meanwhile.
 * data() works out each shown value from the tree and the library's records at the time it is
 * asked for.
 */
#include "app/quick_find_model.h"

#include <QPoint>

#include "app/image_list.h"
#include "dialogs/widgets/qt_text.h"
#include "index/pinyin.h"
#include "text/gb_text.h"

namespace codelark::app {

namespace {

// Where a hit given in bytes of a GB18030 text stands in its QString.
QPoint hitSpan(std::string_view gb, std::size_t start, std::size_t length) {
    // No span for an empty hit or a start past the text; a length past the end is cut short by
    // substr. Example: a hit at byte 4 after two double-byte GB characters gives a start of 2 in
    // the QString.
    if (length == 0 || start > gb.size()) {
        return {0, 0};
    }
    const auto before = static_cast<int>(dialogs::toQString(gb.substr(0, start)).size());
    const auto hit = static_cast<int>(dialogs::toQString(gb.substr(start, length)).size());
    return {before, hit};
}

}  // namespace

QuickFindModel::QuickFindModel(QuickFindSources sources, const ImageList& images, QObject* parent)
    : QAbstractListModel(parent), sources_(sources), images_(images) {}

void QuickFindModel::search(const std::string& gbQuery, int subtreeRoot) {
    beginResetModel();
    query_ = gbQuery;
    subtreeRoot_ = subtreeRoot;
    // The version is kept so that fetchMore() can tell whether the tree changed since these rows
    // were found.
    treeVersion_ = sources_.library.tree().contentVersion();
    index::QuickFindList list =
        index::quickFindFirst(sources_.library.tree(), sources_.library.store(),
                              &sources_.searchIndex, gbQuery, subtreeRoot, index::kQuickFindRows);
    hits_ = std::move(list.hits);
    more_ = list.more;
    endResetModel();
}

bool QuickFindModel::canFetchMore(const QModelIndex& parent) const {
    // Only the flat list's root can fetch more, and only while the last search reported more hits.
    return !parent.isValid() && more_;
}

void QuickFindModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) {
        return;
    }
    // The first rows come out the same again: the search only goes on further.
    index::QuickFindList list = index::quickFindFirst(
        sources_.library.tree(), sources_.library.store(), &sources_.searchIndex, query_,
        subtreeRoot_, hits_.size() + index::kQuickFindRows);
    more_ = list.more;
    if (treeVersion_ != sources_.library.tree().contentVersion()) {
        // The tree changed under the list: its rows may stand elsewhere now.
        beginResetModel();
        treeVersion_ = sources_.library.tree().contentVersion();
        hits_ = std::move(list.hits);
        endResetModel();
        return;
    }
    // Nothing new came back: no rows are inserted, and more_ has already been updated above.
    if (list.hits.size() <= hits_.size()) {
        return;
    }
    // Example: with 50 rows listed and 100 hits now, rows 50 to 99 are inserted.
    beginInsertRows({}, static_cast<int>(hits_.size()), static_cast<int>(list.hits.size()) - 1);
    hits_ = std::move(list.hits);
    endInsertRows();
}

int QuickFindModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(hits_.size());
}

QVariant QuickFindModel::data(const QModelIndex& row, int role) const {
    if (!row.isValid() || row.row() >= static_cast<int>(hits_.size())) {
        return {};
    }
    const index::QuickFindHit& hit = hits_[static_cast<std::size_t>(row.row())];
    TreeModel& tree = sources_.library.tree();
    const std::string& name = tree.text(hit.itemIndex);
    const bool inText =
        hit.tier == index::QuickFindTier::Code || hit.tier == index::QuickFindTier::Remark;
    switch (role) {
        case Qt::DisplayRole:
            return dialogs::toQString(name);
        case Qt::DecorationRole:
            return images_.icon(tree.image(hit.itemIndex));
        case ItemIndexRole:
            return hit.itemIndex;
        case FolderRole:
            return dialogs::toQString(index::folderPath(tree, hit.itemIndex));
        case NameHitRole: {
            // Hits found by pinyin or in the code or remark have no span in the name.
            if (inText || hit.tier == index::QuickFindTier::Pinyin) {
                return QPoint(0, 0);
            }
            // The query is searched in the name ignoring ASCII case, and the byte offset found is
            // turned into a QString span.
            const std::size_t at = text::findIgnoringAsciiCase(name, query_);
            return at == text::npos ? QPoint(0, 0) : hitSpan(name, at, query_.size());
        }
        case DetailRole:
        case DetailHitRole: {
            if (hit.tier == index::QuickFindTier::Pinyin) {
                // The readings that found the node, where a character has several.
                const index::NamePinyin pinyin = index::shownPinyin(name, text::asciiLower(query_));
                const QString detail = QString::fromLatin1(pinyin.initials.c_str()) +
                                       QStringLiteral("  ") +
                                       QString::fromLatin1(pinyin.full.c_str());
                return role == DetailRole ? QVariant(detail) : QVariant(QPoint(0, 0));
            }
            if (!inText) {
                // Hits of other tiers have an empty detail and no marked span.
                return role == DetailRole ? QVariant(QString()) : QVariant(QPoint(0, 0));
            }
            const int field = hit.tier == index::QuickFindTier::Code ? kFieldCode : kFieldRemark;
            // The record's field is read again on each call, for DetailRole and for DetailHitRole
            // alike.
            const index::HitLine line =
                index::hitLine(sources_.library.readItemField(hit.itemIndex, field), query_);
            if (role == DetailRole) {
                return dialogs::toQString(line.line);
            }
            return hitSpan(line.line, line.hitStart, line.hitLength);
        }
        default:
            return {};
    }
}

}  // namespace codelark::app
