/*
 * Plans a three-way merge of a library tree and a folder tree against the tree of their last sync.
 * Planner runs in three dependent stages. decideEach records, for each id present on either side,
 * whether it survives, whose content stays and what to report. chooseParents reads those decisions
 * to give each survivor a parent, reviving deleted ancestors and breaking cycles. orderChildren
 * reads both to merge each parent's child order and build the merged tree and the plan's lists.
 * run then sorts the steps by the merged tree's preorder, with deleted nodes after all survivors.
 */
#include "sync/sync_plan.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "library/code_library.h"
#include "library/node_identity.h"
#include "text/gb_literal.h"
#include "text/gb_text.h"

namespace codelark::sync {

namespace {

enum class Source { Library, Folder };

// The outcome for one id, filled by decideEach; keep may later turn a deletion into a survival.
struct Decision {
    bool survives = false;
    Source source = Source::Library;  // whose content stays
    SyncAction action = SyncAction::Moved;
    // False only for a node present on both sides whose content needs no report; such a node still
    // gets a Moved step when its two parents differ.
    bool report = false;
};

class Planner final {
public:
    Planner(const TreeState& library, const TreeState& folder, const TreeState& base)
        : library_(library), folder_(folder), base_(base) {}

    // Meant to be called once, since it moves the plan out.
    SyncPlan run() {
        decideEach();
        chooseParents();
        orderChildren();
        // Reported in the merged tree's order, what was deleted last.
        std::unordered_map<std::string, std::size_t> position;
        for (const std::string& id : plan_.merged.preorder()) {
            position.emplace(id, position.size());
        }
        const auto rank = [&position](const SyncStep& step) {
            const auto it = position.find(step.id);
            // Ids absent from the merged tree, the deleted ones, all rank past the end; ties fall
            // back to id order.
            return it == position.end() ? position.size() : it->second;
        };
        std::stable_sort(plan_.steps.begin(), plan_.steps.end(),
                         [&](const SyncStep& a, const SyncStep& b) {
                             return rank(a) != rank(b) ? rank(a) < rank(b) : a.id < b.id;
                         });
        return std::move(plan_);
    }

private:
    // Ids are collected from the two current sides only, so an id left only in the base is gone
    // from both and needs no decision. The std::set makes the visiting order deterministic.
    void decideEach() {
        std::set<std::string> ids;
        for (const auto& [id, node] : library_.nodes) {
            ids.insert(id);
        }
        for (const auto& [id, node] : folder_.nodes) {
            ids.insert(id);
        }
        for (const std::string& id : ids) {
            const NodeState* l = library_.find(id);
            const NodeState* f = folder_.find(id);
            const NodeState* b = base_.find(id);
            // A side counts as changed when it has the node and either the base lacks it or its
            // content differs from the base's.
            const bool changedL = l != nullptr && (b == nullptr || l->content != b->content);
            const bool changedF = f != nullptr && (b == nullptr || f->content != b->content);
            Decision d;
            // E.g. base X, library X, folder Y: folder wins. Both changed to the same content, or
            // both new with equal content, match no branch and keep the default: survives, library
            // content, no report. Both new with different content is a conflict.
            if (l != nullptr && f != nullptr) {
                d.survives = true;
                if (changedF && !changedL) {
                    d = {true, Source::Folder, SyncAction::ChangedInFolder, true};
                } else if (changedF && changedL && l->content != f->content) {
                    d = {true, Source::Library, SyncAction::Conflict, true};
                } else if (changedL && b != nullptr && l->content != f->content) {
                    d = {true, Source::Library, SyncAction::ChangedInLibrary, true};
                }
            } else if (l != nullptr) {
                // A folder deletion wins only when the library left the node unchanged. A changed
                // node is kept, and one missing from the base is new in the library.
                if (b != nullptr && !changedL) {
                    d = {false, Source::Library, SyncAction::DeletedInFolder, true};
                } else {
                    d = {
                        true, Source::Library,
                        b != nullptr ? SyncAction::KeptDeletedInFolder : SyncAction::AddedInLibrary,
                        true};
                }
            } else {
                if (b != nullptr && !changedF) {
                    d = {false, Source::Folder, SyncAction::DeletedInLibrary, true};
                } else {
                    d = {
                        true, Source::Folder,
                        b != nullptr ? SyncAction::KeptDeletedInLibrary : SyncAction::AddedInFolder,
                        true};
                }
            }
            decisions_.emplace(id, d);
        }
    }

    // Falls back to the other side, which works because every decided id exists on at least one
    // side.
    const NodeState& sideOf(const std::string& id, Source source) const {
        const NodeState* node = source == Source::Library ? library_.find(id) : folder_.find(id);
        if (node == nullptr) {
            node = source == Source::Library ? folder_.find(id) : library_.find(id);
        }
        return *node;
    }

    // Brings a node back that would be deleted, because something kept stands below it.
    void keep(const std::string& id) {
        Decision& d = decisions_.at(id);
        if (d.survives) {
            return;
        }
        d.survives = true;
        d.action = library_.find(id) != nullptr ? SyncAction::KeptDeletedInFolder
                                                : SyncAction::KeptDeletedInLibrary;
    }

    // The folder's parent wins only when the folder alone moved the node. A node new on both sides
    // counts as moved on both and takes the library's parent.
    std::string preferredParent(const std::string& id) const {
        const NodeState* l = library_.find(id);
        const NodeState* f = folder_.find(id);
        const NodeState* b = base_.find(id);
        if (l != nullptr && f != nullptr) {
            const bool movedF = b == nullptr || f->parent != b->parent;
            const bool movedL = b == nullptr || l->parent != b->parent;
            return movedF && !movedL ? f->parent : l->parent;
        }
        return l != nullptr ? l->parent : f->parent;
    }

    // The empty id is the root and always survives; an id without a decision does not.
    bool survives(const std::string& id) const {
        if (id.empty()) {
            return true;
        }
        const auto it = decisions_.find(id);
        return it != decisions_.end() && it->second.survives;
    }

    void chooseParents() {
        // Kept nodes keep their ancestors, on whichever side they stand.
        bool changed = true;
        // Repeats until no pass revives an ancestor, because a revived parent needs a parent of
        // its own chosen in a later pass.
        while (changed) {
            changed = false;
            for (auto& [id, d] : decisions_) {
                if (!d.survives) {
                    continue;
                }
                std::string parent = preferredParent(id);
                if (!survives(parent)) {
                    const NodeState* l = library_.find(id);
                    const NodeState* f = folder_.find(id);
                    // The alternative is the library's parent when it differs from the preferred
                    // one, else the folder's parent, else the preferred parent itself.
                    const std::string other = (l != nullptr && l->parent != parent) ? l->parent
                                              : (f != nullptr)                      ? f->parent
                                                                                    : parent;
                    if (survives(other)) {
                        parent = other;
                    } else {
                        // With no surviving alternative, the preferred parent is brought back; its
                        // entry in parents_ is set in a later pass.
                        keep(parent);
                        changed = true;
                    }
                }
                parents_[id] = parent;
            }
        }
        // Moves on both sides can make a cycle (A into B here, B into A there): the library's
        // place wins for the first node met on it, else the root.
        for (const auto& [id, d] : decisions_) {
            if (!d.survives) {
                continue;
            }
            // Walks up until it reaches the root or meets an id twice; a non-empty `at` is then
            // the first node found on a cycle.
            std::unordered_set<std::string> path;
            std::string at = id;
            while (!at.empty() && path.insert(at).second) {
                at = parents_.at(at);
            }
            if (!at.empty()) {
                const NodeState* l = library_.find(at);
                // The cycle is cut at `at`: it goes to the root unless its library parent survives
                // and does not lead back to it.
                parents_[at] = "";
                if (l != nullptr && !l->parent.empty() && survives(l->parent)) {
                    parents_[at] = l->parent;
                    std::string up = l->parent;
                    std::unordered_set<std::string> seen = {at};
                    while (!up.empty() && seen.insert(up).second) {
                        up = parents_.at(up);
                    }
                    if (!up.empty()) {
                        parents_[at] = "";
                    }
                }
            }
        }
    }

    // Keeps the given order and keeps only ids whose chosen parent is `parent`.
    std::vector<std::string> filtered(const std::vector<std::string>& ids,
                                      const std::string& parent) const {
        std::vector<std::string> out;
        for (const std::string& id : ids) {
            const auto it = parents_.find(id);
            if (it != parents_.end() && it->second == parent) {
                out.push_back(id);
            }
        }
        return out;
    }

    void orderChildren() {
        std::unordered_map<std::string, std::vector<std::string>> members;
        for (const auto& [id, parent] : parents_) {
            members[parent].push_back(id);
        }
        for (auto& [parent, ids] : members) {
            // Sorting gives a fixed order to children that appear on neither side's list under
            // this parent, e.g. ones the cycle fix re-parented.
            std::sort(ids.begin(), ids.end());
            // The folder's order when only the folder changed this parent's children.
            const bool libraryChanged = library_.childrenOf(parent) != base_.childrenOf(parent);
            std::vector<std::string> first = filtered(library_.childrenOf(parent), parent);
            std::vector<std::string> second = filtered(folder_.childrenOf(parent), parent);
            // When the library's children match the base, the folder's order becomes the frame and
            // the library's ids are inserted into it.
            if (!libraryChanged) {
                std::swap(first, second);
            }
            std::vector<std::string> order = first;
            std::unordered_set<std::string> placed(order.begin(), order.end());
            std::string previous;
            // Each id missing from the frame is inserted right after the id before it in the
            // second list, or at the front. E.g. frame [A,C] and second [A,B,C] give [A,B,C].
            for (const std::string& id : second) {
                if (placed.count(id) == 0) {
                    const auto at = previous.empty()
                                        ? order.begin()
                                        : std::find(order.begin(), order.end(), previous) + 1;
                    order.insert(at, id);
                    placed.insert(id);
                }
                previous = id;
            }
            for (const std::string& id : ids) {
                if (placed.insert(id).second) {
                    order.push_back(id);
                }
            }
            std::vector<std::string>& children = plan_.merged.children[parent];
            for (const std::string& id : order) {
                children.push_back(id);
                // addMerged may append a conflict copy to `children`, after the node it copies.
                addMerged(id, parent, children);
            }
        }
        // Deleted nodes are reported too.
        for (const auto& [id, d] : decisions_) {
            if (!d.survives) {
                const NodeState& side = sideOf(id, d.source);
                plan_.steps.push_back({d.action, id, side.content.name, {}});
                // A deleted node is removed from the library only if the library has it; in every
                // case it is reported under the name from its deciding side.
                if (library_.find(id) != nullptr) {
                    plan_.deleteFromLibrary.push_back(id);
                }
            }
        }
    }

    void addMerged(const std::string& id, const std::string& parent,
                   std::vector<std::string>& siblings) {
        const Decision& d = decisions_.at(id);
        const NodeState* l = library_.find(id);
        const NodeState* f = folder_.find(id);
        const NodeState* b = base_.find(id);
        // Content comes from the deciding side, while the record is only ever the library's (0 for
        // a node new from the folder).
        NodeState node = sideOf(id, d.source);
        node.parent = parent;
        node.record = l != nullptr ? l->record : 0;
        if (l != nullptr && f != nullptr) {
            const bool foldedF = b != nullptr && f->expanded != b->expanded;
            // Expansion follows the folder only when the folder alone toggled it; with no base,
            // the library's state is kept.
            const bool foldedL = b == nullptr || l->expanded != b->expanded;
            node.expanded = foldedF && !foldedL ? f->expanded : l->expanded;
        }
        // Folder-only nodes are added to the library, and library nodes whose folder content won
        // are rewritten from the folder.
        if (l == nullptr) {
            plan_.addFromFolder.push_back(id);
        } else if (d.source == Source::Folder && f != nullptr) {
            plan_.fromFolder.push_back(id);
        }
        SyncStep step{d.action, id, node.content.name, {}};
        const bool moved = l != nullptr && f != nullptr && l->parent != f->parent;
        plan_.merged.nodes[id] = std::move(node);
        // On conflict, the node keeps the library's content, and the folder's version becomes a
        // new sibling. That copy gets a fresh id, no record and a suffixed name, and is recorded
        // as a (copy, original) pair.
        if (d.action == SyncAction::Conflict) {
            NodeState copy = *f;
            copy.parent = parent;
            copy.record = 0;
            copy.content.name = conflictName(f->content.name);
            step.copyId = newNodeId();
            plan_.conflictCopies.emplace_back(step.copyId, id);
            plan_.merged.nodes[step.copyId] = std::move(copy);
            siblings.push_back(step.copyId);
        }
        if (d.report) {
            plan_.steps.push_back(std::move(step));
        } else if (moved) {
            plan_.steps.push_back({SyncAction::Moved, id, plan_.merged.nodes[id].content.name, {}});
        }
    }

    const TreeState& library_;
    const TreeState& folder_;
    const TreeState& base_;
    std::unordered_map<std::string, Decision> decisions_;
    std::unordered_map<std::string, std::string> parents_;
    SyncPlan plan_;
};

}  // namespace

std::string conflictName(const std::string& name) {
    // The name is truncated so that name plus suffix still fits within kNameMaxBytes, and the
    // suffix is never cut.
    const std::string& suffix = GB(" (同步冲突)");
    return std::string(text::truncateBytes(name, kNameMaxBytes - suffix.size())) + suffix;
}

SyncPlan planSync(const TreeState& library, const TreeState& folder, const TreeState& base) {
    return Planner(library, folder, base).run();
}

}  // namespace codelark::sync
