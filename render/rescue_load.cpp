// The second load, for texts that the environment's own rules can only show as the fatal-error
// block: most real code arrives as partial copies, with comments between declarations, or in
// an exporter's dialect. Every page that the first load shows stays exactly as it is, because
// only a text that the first load finds fatal comes here.
#include "render/exporter_dialect.h"
#include "render/html_blocks.h"
#include "render/ide_renderer.h"
#include "render/source_lines.h"

namespace codelark {

void IdeRenderer::loadAnySource(std::string_view sourceText, const RenderOptions& options) {
    loadSource(sourceText, options);
    if (fatal_) {
        loadRescued(sourceText);
    }
}

void IdeRenderer::loadRescued(std::string_view sourceText) {
    // The source box text of the first load stays: it shows the text as it came.
    for (std::string* fragment :
         {&mainHtml_, &globalsHtml_, &dataTypesHtml_, &dllHtml_, &constantsHtml_, &imagesHtml_,
          &soundsHtml_, &librariesHtml_, &libraryRowsHtml_}) {
        fragment->clear();
    }
    outline_.clear();
    fatal_ = false;
    spill_.reset();
    fatalBeforeSpill_ = false;
    sections_ = SectionFlags{};
    rescue_ = RescueState{};
    scratch_.clear();

    splitAtAnyLineEnd(withoutEndOfFileMark(sourceText), rescuedLines_);
    if (const std::size_t lineNo = firstLineWithControlByte(rescuedLines_); lineNo != 0) {
        fatal_ = true;
        mainHtml_ = html::controlByteBlock(lineNo);
        rescuedLines_.clear();
        return;
    }
    if (isExporterDialect(rescuedLines_)) {
        rewriteExporterDialect(rescuedLines_, rewrittenText_);
    }

    mode_ = LoadMode::rescue;
    cursor_.lineNo = 0;
    for (const std::string_view line : rescuedLines_) {
        ++cursor_.lineNo;
        cursor_.line = line;
        handleLine(line);
        scratch_.clear();
        relieveCode();
    }
    cursor_.line = {};
    closeRescuedTables();
    if (!libraryRowsHtml_.empty()) {
        librariesHtml_.append(html::libraryHead());
        librariesHtml_.append(libraryRowsHtml_);
        librariesHtml_.append(html::kTableEnd);
    }
    sections_ = SectionFlags{};
    rescue_ = RescueState{};  // no view into the lines outlives the load
    rescuedLines_.clear();
    rewrittenText_.clear();
}

void IdeRenderer::closeRescuedTables() {
    // Comments at the very end stay with what they follow.
    placePendingComments(rescue_.lastFragment);
    const bool looseLocalsOpen =
        sections_.localsOpen && !sections_.subroutineOpen && !sections_.codeOpen;
    closeOpenTables();
    if (looseLocalsOpen) {
        mainHtml_.append(html::kTableEnd);
    }
    if (rescue_.globalsOpen) {
        globalsHtml_.append(html::kTableEnd);
    }
    if (rescue_.imagesOpen) {
        imagesHtml_.append(html::kTableEnd);
    }
    if (rescue_.soundsOpen) {
        soundsHtml_.append(html::kTableEnd);
    }
}

}  // namespace codelark
