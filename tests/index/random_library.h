#pragma once
// Random libraries and queries for the differential tests of the search index: names, code and
// remarks drawn from a few Chinese characters, ASCII letters of both cases, digits and
// full-width letters, so that queries hit names, pinyin, code and remarks alike.

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "index/pinyin.h"
#include "tests/support/gb.h"
#include "tests/support/library_fixture.h"
#include "text/gb_text.h"

namespace codelark::testing {

class RandomLibrary {
public:
    explicit RandomLibrary(unsigned seed) : rng_(seed) {
        for (const char* c : {"取", "文", "件", "名", "长", "度", "子", "程", "序", "调",
                              "用", "银", "行", "弹", "Ａ", "ｂ", "a",  "B",  "c",  "D",
                              "e",  "k",  "S",  "1",  "2",  " ",  "_",  "(",  "\""}) {
            pieces_.push_back(gb(c));
        }
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    std::string words(int most) {
        std::string s;
        const int n = 1 + pick(most);
        for (int i = 0; i < n; ++i) {
            s += pieces_[static_cast<std::size_t>(pick(static_cast<int>(pieces_.size())))];
        }
        return s;
    }

    std::string code() {
        std::string s;
        const int lines = pick(6);
        for (int i = 0; i < lines; ++i) {
            s += words(12) + "\r\n";
        }
        return s;
    }

    /// Fills the fixture's library with `nodes` nodes in a few folders.
    void fill(LibraryFixture& lib, int nodes) {
        std::vector<int> folders = {0};
        CodeLibrary::Command command(lib.library);
        for (int k = 0; k < nodes; ++k) {
            const int parent =
                folders[static_cast<std::size_t>(pick(static_cast<int>(folders.size())))];
            const bool folder = pick(5) == 0;
            TreeNode* node =
                lib.library.addNode(parent, words(6), folder ? 0 : 2, folder ? "" : code());
            const int item = lib.tree.indexOf(node);
            if (pick(3) == 0) {
                lib.library.writeItemField(item, kFieldRemark, words(10));
            }
            if (folder) {
                // Indexes after the new item's parent moved on by one: collect them afresh.
                folders.clear();
                folders.push_back(0);
                for (int i = 1; i < lib.tree.count(); ++i) {
                    if (lib.tree.image(i) == 0) {
                        folders.push_back(i);
                    }
                }
            }
        }
    }

    /// A query: a piece of some node's name, code, remark or pinyin, in either case, or words.
    std::string query(LibraryFixture& lib) {
        const int item = 1 + pick(std::max(1, lib.tree.count() - 1));
        std::string source;
        switch (pick(5)) {
            case 0:
                source = lib.tree.text(item);
                break;
            case 1:
                source = lib.library.readItemField(item, kFieldCode);
                break;
            case 2:
                source = lib.library.readItemField(item, kFieldRemark);
                break;
            case 3:
                source = oneReading(pick(2) ? index::namePinyin(lib.tree.text(item)).initials
                                            : index::namePinyin(lib.tree.text(item)).full);
                break;
            default:
                return words(4);
        }
        std::vector<std::size_t> starts;
        for (std::size_t pos = 0; pos < source.size(); pos += text::charLength(source, pos)) {
            starts.push_back(pos);
        }
        starts.push_back(source.size());
        if (starts.size() < 2) {
            return words(3);
        }
        const std::size_t from =
            static_cast<std::size_t>(pick(static_cast<int>(starts.size()) - 1));
        const std::size_t length = 1 + static_cast<std::size_t>(pick(5));
        const std::size_t to = std::min(starts.size() - 1, from + length);
        std::string q = source.substr(starts[from], starts[to] - starts[from]);
        return pick(2) ? text::asciiUpper(q) : q;
    }

    /// A pinyin form with one reading, picked at random, for each character of several.
    std::string oneReading(const std::string& spelling) {
        std::string out;
        for (std::size_t pos = 0; pos < spelling.size();) {
            if (spelling[pos] != '(') {
                out += spelling[pos++];
                continue;
            }
            const std::size_t close = spelling.find(')', pos);
            std::vector<std::string> readings;
            for (std::size_t start = pos + 1; start <= close;) {
                const std::size_t slash = std::min(spelling.find('/', start), close);
                readings.push_back(spelling.substr(start, slash - start));
                start = slash + 1;
            }
            out += readings[static_cast<std::size_t>(pick(static_cast<int>(readings.size())))];
            pos = close + 1;
        }
        return out;
    }

private:
    std::mt19937 rng_;
    std::vector<std::string> pieces_;
};

}  // namespace codelark::testing
