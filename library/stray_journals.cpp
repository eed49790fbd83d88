#include "library/stray_journals.h"

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "library/sqlite_statement.h"

namespace codelark {

namespace {

bool isSuperJournalOf(const std::filesystem::path& candidate, const std::string& prefix) {
    const std::string name = candidate.filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// The child journals a super-journal lists: full paths in UTF-8, each ended by a zero byte.
// False when it cannot be read, so that it is left alone.
bool childJournals(const std::filesystem::path& superJournal, std::vector<std::string>& children) {
    std::ifstream in(superJournal, std::ios::binary);
    if (!in.is_open()) {
        return false;
    }
    const std::string content((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    if (in.bad()) {
        return false;
    }
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\0', start);
        end = end == std::string::npos ? content.size() : end;
        if (end > start) {
            children.push_back(content.substr(start, end - start));
        }
        start = end + 1;
    }
    return true;
}

// Whether a journal may still need the super-journal to roll back a commit: it is hot (SQLite
// takes a journal that starts with a zero byte as never finished, and ignores it) and names the
// super-journal (it records its full path). A journal that cannot be read counts as needing it.
bool namesSuperJournal(const std::filesystem::path& journal, std::string_view superPath) {
    std::error_code ec;
    if (!std::filesystem::exists(journal, ec) && !ec) {
        return false;
    }
    std::ifstream in(journal, std::ios::binary);
    if (!in.is_open()) {
        return true;
    }
    const std::string content((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    return in.bad() || (!content.empty() && content.front() != '\0' &&
                        content.find(superPath) != std::string::npos);
}

bool noJournalNeeds(const std::filesystem::path& superJournal) {
    std::vector<std::string> children;
    if (!childJournals(superJournal, children)) {
        return false;
    }
    const std::u8string superPath = superJournal.filename().u8string();
    for (const std::string& child : children) {
        const std::filesystem::path journal(std::u8string(child.begin(), child.end()));
        if (namesSuperJournal(journal,
                              std::string_view(reinterpret_cast<const char*>(superPath.data()),
                                               superPath.size()))) {
            return false;
        }
    }
    return true;
}

}  // namespace

int removeStraySuperJournals(sqlite3* db, const std::filesystem::path& edbPath) {
    std::error_code ec;
    const std::filesystem::path folder =
        edbPath.has_parent_path() ? edbPath.parent_path() : std::filesystem::path(".");
    // SQLite names a super-journal after the main file of the connection that commits; one
    // that had the memo file as its main file (a tool of the user's) names it after that.
    std::filesystem::path edtPath = edbPath;
    edtPath.replace_extension(".edt");
    const std::string prefixes[] = {edbPath.filename().string() + "-mj",
                                    edtPath.filename().string() + "-mj"};
    std::vector<std::filesystem::path> found;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (isSuperJournalOf(it->path(), prefixes[0]) ||
            isSuperJournalOf(it->path(), prefixes[1])) {
            found.push_back(it->path());
        }
    }
    // A write lock on both files: no other connection is in the middle of a commit meanwhile.
    if (found.empty() || !sqlite::exec(db, "BEGIN IMMEDIATE")) {
        return 0;
    }
    int removed = 0;
    for (const std::filesystem::path& superJournal : found) {
        if (noJournalNeeds(superJournal) && std::filesystem::remove(superJournal, ec)) {
            ++removed;
        }
    }
    sqlite::exec(db, "ROLLBACK");
    return removed;
}

}  // namespace codelark
