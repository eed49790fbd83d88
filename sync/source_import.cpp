/*
 * Imports a directory of text sources into a code library in two phases, so that a failure while
 * reading leaves the library untouched. readTree walks the directory recursively in sorted order
 * and collects every source's stored text into a SourceTree, stopping at the first unreadable
 * entry, link or non-regular source. importSources then checks that the target item exists and the
 * store is writable. Inside one CodeLibrary::Command, Importer adds a folder node per level and a
 * node per file; with split, it adds a folder node holding the preamble plus one node per
 * declaration. A store write failure afterwards turns the result into an error.
 */
#include "sync/source_import.h"

#include <algorithm>
#include <system_error>

#include "clipboard/split_text.h"
#include "language/declaration_parser.h"
#include "library/node_kind.h"
#include "sync/folder_files.h"
#include "sync/folder_sync.h"
#include "sync/text_form.h"
#include "text/gb_text.h"

namespace codelark::sync {

namespace fs = std::filesystem;

namespace {

// path::u8string yields char8_t, so its bytes are copied into a plain std::string for the text
// helpers.
std::string utf8Of(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool isSource(const fs::path& file) {
    // The test ignores case, and ".e.txt" also ends with ".txt", so one test covers both
    // extensions.
    return text::asciiLower(utf8Of(file.filename())).ends_with(".txt");
}

// The longer extension is tried first: "Main.E.TXT" matches ".e.txt" (10 > 6 bytes) and gives
// "Main" rather than "Main.e". The size check keeps a name that is nothing but the extension. The
// result goes through text::fromUtf8, the form SourceTree names are kept in.
std::string stemOf(const fs::path& file) {
    std::string name = utf8Of(file.filename());
    for (const std::string_view extension :
         {std::string_view(".e.txt"), std::string_view(".txt")}) {
        if (text::asciiLower(name).ends_with(extension) && name.size() > extension.size()) {
            name.resize(name.size() - extension.size());
            break;
        }
    }
    return text::fromUtf8(name);
}

// A directory's sources and subdirectories, read ahead of any write.
struct SourceTree {
    std::string name;                                        // GB18030
    std::vector<std::pair<std::string, std::string>> files;  // name, stored text
    // Only subfolders that hold a source somewhere below them are kept.
    std::vector<SourceTree> folders;
};

// Recurses depth first and adds to `total` every source read in the whole tree, so that progress
// can report against a known count. It returns false with result.error set at the first failure,
// and the partly filled tree is then dropped by the caller.
bool readTree(const fs::path& directory, SourceTree& tree, SourceImportResult& result, int& total) {
    std::vector<fs::path> entries;
    std::error_code ec;
    // The error_code overloads keep the iteration from throwing; the loop ends at the first error,
    // which is reported below.
    for (fs::directory_iterator it(directory, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        entries.push_back(it->path());
    }
    if (ec) {
        result.error = "无法读取目录 " + utf8Of(directory) + "：" + ec.message();
        return false;
    }
    // Sorting by path gives the same node order on every run, whatever order the file system lists
    // entries in.
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        // Hidden entries, files and directories alike, are skipped before any check, so a link
        // with a hidden name causes no refusal.
        if (utf8Of(entry.filename()).starts_with(".")) {
            continue;
        }
        // Only what lies in the folder itself is read: a link is refused by name, and so is a
        // source name that is no regular file (a FIFO would block, a device never end).
        const FileKind kind = fileKindOf(entry);
        if (kind == FileKind::Link || (kind == FileKind::Other && isSource(entry))) {
            result.error = refusalOf(entry, kind);
            return false;
        }
        if (kind == FileKind::Directory) {
            SourceTree below;
            below.name = text::fromUtf8(utf8Of(entry.filename()));
            if (!readTree(entry, below, result, total)) {
                return false;
            }
            // An empty subtree adds nothing, so folders without sources never become nodes.
            if (!below.files.empty() || !below.folders.empty()) {
                tree.folders.push_back(std::move(below));
            }
        } else if (kind == FileKind::Regular && isSource(entry)) {
            const FileRead read = readRegularFile(entry);
            if (!read.bytes) {
                result.error = read.reason;
                return false;
            }
            tree.files.emplace_back(stemOf(entry), sourceText(*read.bytes));
            // Counted only after the read succeeded.
            ++total;
        }
    }
    return true;
}

// The sort whose separator cuts the text into the most declarations.
clipboard::BatchSort bestSort(std::string_view text) {
    clipboard::BatchSort best = clipboard::BatchSort::Subroutine;
    std::size_t most = 0;
    for (const clipboard::BatchSort sort :
         {clipboard::BatchSort::Subroutine, clipboard::BatchSort::DllCommand,
          clipboard::BatchSort::DataType}) {
        const std::size_t pieces =
            clipboard::splitText(text, clipboard::batchSortInfo(sort).separator).size();
        if (pieces > most) {
            most = pieces;
            best = sort;
        }
    }
    return best;
}

// Holds references to the library, progress callback and result, so it must not outlive
// importSources' call.
class Importer final {
public:
    Importer(CodeLibrary& library, bool split, const ImportProgress& progress, int total,
             SourceImportResult& result)
        : library_(library), split_(split), progress_(progress), total_(total), result_(result) {}

    // Adds subfolders before the files of each level, and reports progress once per file with the
    // running count against the total that readTree found.
    TreeNode* addTree(TreeNode* parent, const SourceTree& tree) {
        TreeNode* folder = add(parent, tree.name, kFolder, {});
        for (const SourceTree& below : tree.folders) {
            addTree(folder, below);
        }
        for (const auto& [name, text] : tree.files) {
            addFile(folder, name, text);
            ++result_.files;
            if (progress_) {
                progress_(result_.files, total_);
            }
        }
        return folder;
    }

private:
    TreeNode* add(TreeNode* parent, const std::string& fullName, int kind,
                  const std::string& code) {
        // The item shows what the record keeps.
        const std::string name(text::truncateBytes(fullName, kNameMaxBytes));
        const int record = library_.store().addRecord({name, "0", text::fromInteger(kind), code});
        ++result_.nodes;
        // The record index returned by the store links the tree node to its stored record.
        return library_.tree().appendChild(parent, name, kind, record);
    }

    void addFile(TreeNode* folder, const std::string& name, const std::string& text) {
        // Without split, the kind of the file's first declaration decides the node's kind; a text
        // with no declaration becomes a program set.
        const language::Declaration first = reader_.read(text, true);
        const int fileKind = first.found ? nodeKindOf(*first.kind) : kProgramSet;
        if (!split_) {
            add(folder, name, fileKind, text);
            return;
        }
        const clipboard::BatchSortInfo& info = clipboard::batchSortInfo(bestSort(text));
        std::vector<std::string> pieces = clipboard::splitText(text, info.separator);
        // A single piece means the separator cut nothing, so the file stays one node, exactly as
        // without split.
        if (pieces.size() < 2) {
            add(folder, name, fileKind, text);
            return;
        }
        // The text before the first declaration stays with the file's folder node.
        TreeNode* fileNode = add(folder, name, kFolder, pieces.front());
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            // The separator is put back in front, because each piece after the first begins right
            // after it.
            std::string code = info.separator + pieces[i];
            const language::Declaration declaration = reader_.read(code, false);
            const std::string pieceName = declaration.found && !declaration.name.empty()
                                              ? declaration.name
                                              : name + text::fromInteger(static_cast<int>(i));
            add(fileNode, pieceName, info.kind, code);
        }
    }

    CodeLibrary& library_;
    bool split_;
    const ImportProgress& progress_;
    int total_;
    SourceImportResult& result_;
    // One reader serves every file and piece of the import.
    language::DeclarationReader reader_;
};

}  // namespace

std::string sourceText(std::string_view bytes) {
    // A UTF-8 byte-order mark is removed before conversion, so it does not reach the stored text.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    // When fromFileText gives nothing, the bytes are kept as they are and only their line ends
    // change.
    std::optional<std::string> stored = fromFileText(bytes);
    return text::toCrlf(stored ? *stored : std::string(bytes));
}

SourceImportResult importSources(CodeLibrary& library, const fs::path& directory, int parentItem,
                                 bool split, const ImportProgress& progress) {
    SourceImportResult result;
    std::error_code ec;
    // is_directory with an error_code also returns false when the path cannot be examined, which
    // gives the same error.
    if (!fs::is_directory(directory, ec)) {
        result.error = utf8Of(directory) + " 不是目录";
        return result;
    }
    SourceTree tree;
    fs::path named = directory;
    // A path ending in a separator, such as "src/", has an empty filename; its parent path "src"
    // names the top folder instead.
    if (!named.has_filename()) {
        named = named.parent_path();
    }
    tree.name = text::fromUtf8(utf8Of(fs::absolute(named, ec).filename()));
    int total = 0;
    // Every file is read here, before the library is checked or touched.
    if (!readTree(directory, tree, result, total)) {
        return result;
    }
    TreeNode* parent = library.tree().node(parentItem);
    if (parent == nullptr || !library.store().isOpen() || library.store().isReadOnly()) {
        result.error = "库没有以可写方式打开";
        return result;
    }
    TreeNode* top = nullptr;
    {
        // All nodes are added inside one command, which the header describes as one commit. The
        // block closes it before the parent links are synced.
        CodeLibrary::Command command(library);
        top = Importer(library, split, progress, total, result).addTree(parent, tree);
    }
    library.syncParentLinks(kParentPositionsPerPass);
    // The store's write failure is checked after the command, since writes made inside it may fail
    // only when it ends.
    if (library.store().hasWriteFailure()) {
        // Nothing was stored: the import is not reported as done.
        result.error = libraryWriteFailure(library.store());
        return result;
    }
    result.topItem = library.tree().indexOf(top);
    // The new subtree's top folder is expanded so its contents show at once.
    library.tree().setExpanded(result.topItem, true);
    result.ok = true;
    return result;
}

}  // namespace codelark::sync
