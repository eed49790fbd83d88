#include "render/ide_renderer.h"

#include <algorithm>
#include <initializer_list>

#include "language/language_tables.h"
#include "render/html_blocks.h"
#include "render/html_escape.h"
#include "render/large_buffer.h"
#include "text/gb_text.h"

namespace codelark {

namespace {

// Realistic code gives a main fragment of about four and a half times the source.
constexpr std::size_t kMainHtmlPerSourceByte = 5;

// The page's fragments after the main one, in page order, each preceded by "<br />".
void closeFragment(std::string& fragment) {
    const std::string_view end = html::kTableEnd;
    if (fragment.size() < end.size() ||
        fragment.compare(fragment.size() - end.size(), end.size(), end) != 0) {
        fragment.append(end);
    }
}

}  // namespace

void IdeRenderer::LineScratch::clear() {
    for (std::string& cell : cells) {
        cell.clear();
    }
    fields.clear();
}

IdeRenderer::IdeRenderer()
    : flowKeywords_(language::makeFlowKeywords()), libraryTable_(language::makeLibraryTable()) {
    for (const std::string& entry : libraryTable_) {
        const std::size_t equals = text::find(entry, "=");
        // The first entry of a key wins, as a lookup in table order would find it.
        libraryNames_.emplace(entry.substr(0, equals),
                              equals == text::npos ? std::string() : entry.substr(equals + 1));
    }
}

void IdeRenderer::loadSource(std::string_view sourceText, const RenderOptions& options) {
    // Room for a realistic page at once: growing by doubling would write big texts twice.
    resetWithRoom(sourceBoxText_, sourceText.size() + sourceText.size() / 8);
    appendSourceBoxText(sourceBoxText_, sourceText);

    options_ = options;
    scratch_.clear();
    spill_.reset();
    fatalBeforeSpill_ = false;
    resetWithRoom(mainHtml_, spill_.active() ? std::size_t{1} << 20
                                             : sourceText.size() * kMainHtmlPerSourceByte);
    librariesHtml_.clear();
    libraryRowsHtml_.clear();
    dataTypesHtml_.clear();
    constantsHtml_.clear();
    dllHtml_.clear();
    // Filled only by the second load of an earlier text.
    globalsHtml_.clear();
    imagesHtml_.clear();
    soundsHtml_.clear();
    outline_.clear();
    fatal_ = false;

    // Lines end at every CR LF; a last piece after the final CR LF counts only if not empty.
    mode_ = LoadMode::strict;
    cursor_.lineNo = 0;
    for (std::size_t start = 0; start < sourceText.size();) {
        const std::size_t end = std::min(sourceText.find("\r\n", start), sourceText.size());
        ++cursor_.lineNo;
        cursor_.line = sourceText.substr(start, end - start);
        start = end + 2;
        handleLine(cursor_.line);
        if (start >= sourceText.size()) {
            closeOpenTables();
        }
        if (fatal_) {
            break;
        }
        scratch_.clear();
        relieveCode();
    }
    cursor_.line = {};

    if (fatal_ && spill_.spilled() > 0) {
        fatalBeforeSpill_ = true;
    } else if (fatal_) {
        mainHtml_.insert(0, html::fatalBlock());
    } else if (!libraryRowsHtml_.empty()) {
        librariesHtml_.append(html::libraryHead());
        librariesHtml_.append(libraryRowsHtml_);
        librariesHtml_.append(html::kTableEnd);
    }
    sections_ = SectionFlags{};
}

std::string_view IdeRenderer::currentLine() const {
    return cursor_.line;
}

void IdeRenderer::closeOpenTables() {
    if (sections_.programSetSeen || sections_.programSetVarHeader) {
        mainHtml_.append(html::kTableEnd);
    }
    if (sections_.codeOpen) {
        mainHtml_.append(html::kTableEnd);
    }
    if (sections_.dataTypeOpen || sections_.memberSeen) {
        dataTypesHtml_.append(html::kTableEnd);
    }
    if (sections_.constantsOpen) {
        constantsHtml_.append(html::kTableEnd);
    }
    if (sections_.dllOpen) {
        dllHtml_.append(html::kTableEnd);
    }
}

std::string IdeRenderer::renderPage(PageParts parts, std::vector<OutlineEntry>* outlineOut) {
    // Room for the whole page at once: growing by doubling would write big pages twice.
    std::size_t size = spill_.spilled() + mainHtml_.size() + librariesHtml_.size() +
                       sourceBoxText_.size() + html::sourceBoxHead().size() +
                       html::creditBlock().size() + html::fatalBlock().size() + 1024;
    for (const std::string* fragment :
         {&globalsHtml_, &dataTypesHtml_, &dllHtml_, &constantsHtml_, &imagesHtml_, &soundsHtml_}) {
        size += fragment->size() + html::kBreak.size();
    }
    std::string page;
    resetWithRoom(page, size);
    writePage(parts, [&page](std::string_view piece) { page.append(piece); });
    if (outlineOut != nullptr) {
        *outlineOut = outline_;
    }
    return page;
}

bool IdeRenderer::writePage(PageParts parts, const std::function<void(std::string_view)>& sink) {
    const bool withSourceBox = parts.sourceBox && !fatal_;
    const bool withCredit = parts.credit && !fatal_;
    // Page order: the code, then the declaration tables grouped by kind.
    const std::initializer_list<std::string*> fragments = {
        &globalsHtml_, &dataTypesHtml_, &dllHtml_, &constantsHtml_, &imagesHtml_, &soundsHtml_};
    for (std::string* fragment : fragments) {
        if (!fragment->empty()) {
            closeFragment(*fragment);
        }
    }
    bool dropBreak = !fatalBeforeSpill_ && spill_.spilled() == 0 && mainHtml_.empty();
    const auto put = [&sink, &dropBreak](std::string_view piece) {
        if (dropBreak) {
            // With no code fragment the page does not start with a line break.
            const std::size_t drop = std::min(piece.size(), html::kBreak.size());
            piece.remove_prefix(drop);
            dropBreak = drop < html::kBreak.size();
        }
        if (!piece.empty()) {
            sink(piece);
        }
    };
    if (fatalBeforeSpill_) {
        sink(html::fatalBlock());
    }
    const bool replayed = spill_.replay(sink);
    if (!mainHtml_.empty()) {
        sink(mainHtml_);
    }
    for (const std::string* fragment : fragments) {
        if (!fragment->empty()) {
            put(html::kBreak);
            put(*fragment);
        }
    }
    if (!librariesHtml_.empty()) {
        put(html::kBreak);
        put(librariesHtml_);
    }
    if (withSourceBox) {
        put(html::sourceBoxHead());
        put(sourceBoxText_);
        put(html::kSourceBoxTail);
    }
    if (withCredit) {
        put(html::creditBlock());
    }
    return replayed;
}

void IdeRenderer::spillCodeInto(std::FILE* file, std::size_t bytes) {
    spill_.use(file, bytes);
}

void IdeRenderer::relieveCode() {
    // The code fragment only grows at its end; what lies before its last line is never read
    // again while loading (the longest look back is a table end).
    constexpr std::size_t kKeep = 256;
    spill_.relieve(mainHtml_, kKeep);
}

std::string IdeRenderer::renderForView(std::string_view sourceText) {
    loadAnySource(sourceText, RenderOptions{});
    return renderPage({.credit = false, .sourceBox = true});
}

}  // namespace codelark
