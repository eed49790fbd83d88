#pragma once
// Trees written as one line, for tests: build a library's tree from an outline and write a tree
// back as one.
//
// Outline syntax: items separated by ',', children in '(' ')'. Names are ASCII: a name starting
// with 'P' is a program set, with another capital a folder, with a small letter a subroutine; "#k"
// after a name gives another kind, a '+' after that marks the item expanded. Each node's code is
// "<name> code".

#include <string>
#include <vector>

#include "library/code_library.h"
#include "library/node_kind.h"
#include "library/tree_model.h"
#include "tests/support/gb.h"

namespace codelark::testing {

/// The kind an outline name stands for.
inline int impliedKind(const std::string& utf8Name) {
    for (int k = 0; k < kNodeKindCount; ++k) {
        if (gb(utf8Name) == defaultNodeName(k)) {
            return k;
        }
    }
    if (!utf8Name.empty() && utf8Name[0] == 'P') {
        return kProgramSet;
    }
    if (!utf8Name.empty() && utf8Name[0] >= 'A' && utf8Name[0] <= 'Z') {
        return kFolder;
    }
    return kSubroutine;
}

/// The tree as an outline (names in UTF-8); a kind other than the name's own is added as "#k",
/// and with `expansion` expanded items carry '+'.
inline std::string outline(const TreeModel& tree, bool expansion = false) {
    std::string out;
    const TreeNode* root = tree.root();
    if (root == nullptr) {
        return out;
    }
    struct Walker {
        bool expansion;
        std::string& out;
        void walk(const TreeNode& n) {
            for (std::size_t i = 0; i < n.children.size(); ++i) {
                const TreeNode& c = *n.children[i];
                if (i > 0) {
                    out += ',';
                }
                const std::string name = utf8(c.text);
                out += name;
                if (c.image != impliedKind(name)) {
                    out += "#" + std::to_string(c.image);
                }
                if (expansion && c.expanded) {
                    out += '+';
                }
                if (!c.children.empty()) {
                    out += '(';
                    walk(c);
                    out += ')';
                }
            }
        }
    };
    Walker{expansion, out}.walk(*root);
    return out;
}

namespace detail {

inline void parseOutline(CodeLibrary& library, const std::string& text, std::size_t& pos,
                         int parent, std::vector<int>& expand) {
    TreeModel& tree = library.tree();
    while (pos < text.size()) {
        std::string name;
        while (pos < text.size() && std::string("(),+#").find(text[pos]) == std::string::npos) {
            name += text[pos++];
        }
        int kind = impliedKind(name);
        if (pos + 1 < text.size() && text[pos] == '#') {
            kind = text[pos + 1] - '0';
            pos += 2;
        }
        const TreeNode* added = library.addNode(parent, gb(name), kind, gb(name + " code"));
        const int index = tree.indexOf(added);
        if (pos < text.size() && text[pos] == '+') {
            expand.push_back(index);
            ++pos;
        }
        if (pos < text.size() && text[pos] == '(') {
            ++pos;
            parseOutline(library, text, pos, index, expand);
        }
        if (pos < text.size() && text[pos] == ')') {
            ++pos;
            return;
        }
        if (pos < text.size() && text[pos] == ',') {
            ++pos;
        }
    }
}

}  // namespace detail

/// Adds the outline's nodes under the root, in one command (nothing selected afterwards).
inline void buildOutline(CodeLibrary& library, const std::string& text) {
    CodeLibrary::Command command(library);
    std::size_t pos = 0;
    std::vector<int> expand;
    detail::parseOutline(library, text, pos, 0, expand);
    for (int i : expand) {
        library.tree().setExpanded(i, true);
    }
}

}  // namespace codelark::testing
