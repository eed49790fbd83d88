#include "library/code_library.h"

#include <system_error>

#include "text/gb_literal.h"
#include "text/gb_text.h"

namespace codelark {

CodeLibrary::CodeLibrary(RecordStore& store, TreeModel& tree) : store_(store), tree_(tree) {
    tree_.addListener(this);
}

CodeLibrary::~CodeLibrary() {
    tree_.removeListener(this);
}

bool CodeLibrary::openLibrary(const std::filesystem::path& edbPath) {
    return openLibrary(edbPath, {});
}

bool CodeLibrary::openLibrary(const std::filesystem::path& edbPath,
                              const std::function<void()>& whenOpened) {
    std::error_code ec;
    if (!std::filesystem::exists(edbPath, ec) || !store_.openStore(edbPath)) {
        return false;
    }
    if (whenOpened) {
        whenOpened();
    }
    store_.purgeDeleted();
    loadTree();
    return true;
}

bool CodeLibrary::createLibrary(const std::filesystem::path& edbPath) {
    const std::vector<FieldSpec> fields = {
        {GB("名称"), FieldType::Text, kNameMaxBytes}, {GB("上级"), FieldType::Integer, 0},
        {GB("图标"), FieldType::Integer, 0},          {GB("代码"), FieldType::Memo, 0},
        {GB("展开"), FieldType::Boolean, 0},          {GB("备注"), FieldType::Memo, 0},
    };
    return store_.createStore(edbPath, fields);
}

bool CodeLibrary::openReadOnly(const std::filesystem::path& edbPath) {
    std::error_code ec;
    if (!std::filesystem::exists(edbPath, ec) || !store_.openStore(edbPath, true)) {
        return false;
    }
    loadTree();
    return true;
}

bool CodeLibrary::openRecordsOnly(const std::filesystem::path& edbPath) {
    if (!store_.openRecordsOnly(edbPath)) {
        return false;
    }
    loadTree();
    return true;
}

int CodeLibrary::descendantCount(int itemIndex) const {
    if (itemIndex < 0) {
        return -1;
    }
    if (itemIndex >= tree_.count()) {
        return 0;
    }
    // The items that follow in display order while their level is deeper: the subtree's span.
    return tree_.lastDescendant(itemIndex) - itemIndex;
}

int CodeLibrary::recordOf(int itemIndex) const {
    return itemIndex <= 0 ? 0 : tree_.value(itemIndex);
}

TreeNode* CodeLibrary::addNode(int parentIndex, const std::string& name, int kind,
                               const std::string& code) {
    TreeNode* parent = tree_.node(parentIndex);
    if (parent == nullptr) {
        return nullptr;
    }
    // The record, its item and its link (written when the item is inserted, or by the running
    // command at its end) land in one commit.
    RecordStore::Transaction transaction(store_);
    const int record =
        store_.addRecord({name, text::fromInteger(parentIndex), text::fromInteger(kind), code});
    return tree_.appendChild(parent, name, kind, record);
}

std::string CodeLibrary::readItemField(int itemIndex, int field) {
    const int record = recordOf(itemIndex);
    if (record <= 0) {
        return {};
    }
    return store_.readText(record, field);
}

void CodeLibrary::writeItemField(int itemIndex, int field, std::string_view value) {
    const int record = recordOf(itemIndex);
    if (record <= 0) {
        return;
    }
    store_.writeText(record, field, value);
}

void CodeLibrary::itemExpanding(int itemIndex, bool expand) {
    const int record = recordOf(itemIndex);
    if (record <= 0 || store_.isReadOnly()) {
        return;
    }
    store_.writeBool(record, kFieldExpanded, expand);
}

void CodeLibrary::itemInserted(const TreeNode* node) {
    // Inside a command the whole tree is brought in line at its end. An item added outside one
    // still gets its link at once, after every sibling's, so that a reload keeps it in place.
    if (loading_ || commandDepth_ > 0 || node == nullptr || node->parent == nullptr ||
        node->value <= 0 || store_.isReadOnly()) {
        return;
    }
    std::int64_t order = node->row();
    const auto& siblings = node->parent->children;
    if (order > 0) {
        const auto previous = store_.readLink(siblings[static_cast<std::size_t>(order - 1)]->value);
        if (previous && previous->order >= order) {
            order = previous->order + 1;
        }
    }
    store_.writeLink(node->value, {node->parent->value, order});
}

void CodeLibrary::itemChanged(const TreeNode* /*node*/) {
    // Swapping two items' contents (a move of leaves) changes item values in place.
    if (commandDepth_ > 0) {
        itemsChanged_ = true;
    }
}

CodeLibrary::Command::Command(CodeLibrary& library)
    : library_(library), transaction_(library.store_) {
    if (library_.commandDepth_++ == 0) {
        library_.syncedVersion_ = library_.tree_.structureVersion();
        library_.itemsChanged_ = false;
    }
}

CodeLibrary::Command::~Command() {
    // Runs before transaction_ ends, so the links commit with the change that needed them.
    if (--library_.commandDepth_ == 0 &&
        (library_.itemsChanged_ || library_.tree_.structureVersion() != library_.syncedVersion_)) {
        library_.itemsChanged_ = false;
        library_.syncLinks();
    }
}

}  // namespace codelark
