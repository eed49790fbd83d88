// The page of a huge text goes out in pieces, its code fragment through a file on the way: the
// pieces join to the very page that renderPage gives, and each piece converts to UTF-8 on its
// own, as codelark-cli render --utf8 writes them.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "render/html_blocks.h"
#include "render/ide_renderer.h"
#include "tests/render/source_generator.h"
#include "text/gb_text.h"

namespace codelark::testing {
namespace {

struct ClosedFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void expectSamePage(const std::string& text, bool strict, bool declarationsOnly, bool credit,
                    bool sourceBox) {
    IdeRenderer whole;
    IdeRenderer spilled;
    const std::unique_ptr<std::FILE, ClosedFile> file(std::tmpfile());
    ASSERT_NE(file, nullptr);
    // A tiny limit, so that even a short text's code fragment passes through the file.
    spilled.spillCodeInto(file.get(), 64);
    for (IdeRenderer* renderer : {&whole, &spilled}) {
        if (strict) {
            renderer->loadSource(text, RenderOptions{declarationsOnly});
        } else {
            renderer->loadAnySource(text, RenderOptions{declarationsOnly});
        }
    }
    const std::string page = whole.renderPage({.credit = credit, .sourceBox = sourceBox});
    std::string joined;
    std::string converted;
    ASSERT_TRUE(
        spilled.writePage({.credit = credit, .sourceBox = sourceBox}, [&](std::string_view piece) {
            joined.append(piece);
            converted += text::toUtf8(piece);
        }));
    ASSERT_EQ(joined, page) << utf8(text);
    ASSERT_EQ(converted, text::toUtf8(page)) << utf8(text);
    // The spilled renderer's own joined page is the same again.
    ASSERT_EQ(spilled.renderPage({.credit = credit, .sourceBox = sourceBox}), page);
}

TEST(SpilledPage, GeneratedSourcesGiveTheSamePageInPieces) {
    for (unsigned seed = 1; seed <= 400; ++seed) {
        SourceGenerator generator(seed);
        const std::string text = generator.source(20);
        expectSamePage(text, seed % 2 == 0, seed % 3 == 0, seed % 5 == 0, seed % 7 != 0);
        if (::testing::Test::HasFatalFailure()) {
            FAIL() << "seed " << seed;
        }
    }
}

TEST(SpilledPage, FatalAndControlByteBlocksComeFirst) {
    // A line the IDE never copies after a long stretch of code: the strict page puts the fatal
    // block before the code already spilled; a control byte gives its block alone.
    std::string code = gb(".版本 2\r\n\r\n.子程序 甲\r\n");
    for (int i = 0; i < 200; ++i) {
        code += gb("计数 ＝ 计数 ＋ 1  ' 注释\r\n");
    }
    for (const std::string& tail : {gb(".参数 乙, 整数型\r\n"), std::string("\x01\r\n")}) {
        for (const bool strict : {true, false}) {
            expectSamePage(code + tail, strict, false, true, true);
        }
    }
}

}  // namespace
}  // namespace codelark::testing
