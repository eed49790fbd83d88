// The text view's code editor: selecting a 50 MB node until the text view has painted its first
// screen, and colouring a whole 10,000-line node. The anchor of the first is reading the same
// record from the store alone; of the second, rendering the same text as a page.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <filesystem>

#include "app/code_editor.h"
#include "app/main_window.h"
#include "app/page_view.h"
#include "app/startup/app_session.h"
#include "library/code_library.h"
#include "render/ide_renderer.h"
#include "tests/support/realistic_source.h"
#include "text/editor_utf8.h"

namespace {

using namespace codelark;
using namespace codelark::app;
namespace fs = std::filesystem;

fs::path emptyDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("codelark-editor-bench-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

MainWindowOptions optionsFor(const fs::path& dir) {
    MainWindowOptions options;
    options.paths = pathsIn(dir);
    options.ctrlHeld = [] { return false; };
    options.trayIcon = false;
    return options;
}

std::string firstLines(std::string code, int wanted) {
    int lines = 0;
    std::size_t cut = 0;
    while (lines < wanted && (cut = code.find("\r\n", cut)) != std::string::npos) {
        cut += 2;
        ++lines;
    }
    code.resize(cut == std::string::npos ? code.size() : cut);
    return code;
}

// A shown main window whose library holds one 50 MB node of realistic code, its "bytes" counted;
// null (the benchmark skipped) when the window cannot be shown.
std::unique_ptr<MainWindow> windowWithBigNode(benchmark::State& state, const char* name) {
    auto window = std::make_unique<MainWindow>(optionsFor(emptyDir(name)));
    window->resize(900, 700);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        state.SkipWithError("the window was not shown");
        return nullptr;
    }
    testing::RealisticSource source(19);
    const std::string code = source.make(50 * 1024 * 1024);
    window->session().library().addNode(0, "big", 2, code);
    state.counters["bytes"] = static_cast<double>(code.size());
    return window;
}

// Selecting the node (the previous one being the root) until the editor has painted: the store
// read, the conversion, the component's load and the first screen's colouring.
void BM_Open50MbNode(benchmark::State& state) {
    auto window = windowWithBigNode(state, "open");
    if (!window) {
        return;
    }
    for (auto _ : state) {
        window->session().tree().select(1);
        window->editor()->repaint();
        state.PauseTiming();
        window->session().tree().select(0);
        QTest::qWait(4000);  // the big page, made in the background, is done
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Open50MbNode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Leaving the node unedited for the root until the editor has painted again: the write-back
// (which finds nothing to write), the component emptied and the root's short text shown.
void BM_Leave50MbNode(benchmark::State& state) {
    auto window = windowWithBigNode(state, "leave");
    if (!window) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        window->session().tree().select(1);
        QTest::qWait(4000);  // the big page, made in the background, is done
        state.ResumeTiming();
        window->session().tree().select(0);
        window->editor()->repaint();
    }
}
BENCHMARK(BM_Leave50MbNode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The anchor: the same record read from the store, nothing shown.
void BM_Read50MbRecord(benchmark::State& state) {
    const fs::path dir = emptyDir("read");
    auto window = std::make_unique<MainWindow>(optionsFor(dir));
    testing::RealisticSource source(19);
    const std::string code = source.make(50 * 1024 * 1024);
    window->session().library().addNode(0, "big", 2, code);
    RecordStore& store = window->session().store();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.readText(1, kFieldCode));
    }
}
BENCHMARK(BM_Read50MbRecord)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Its parts: the conversion into the editor's UTF-8 alone, and the editor's load and first paint.
void BM_Convert50Mb(benchmark::State& state) {
    testing::RealisticSource source(19);
    const std::string code = source.make(50 * 1024 * 1024);
    for (auto _ : state) {
        benchmark::DoNotOptimize(text::toEditorUtf8(code));
    }
}
BENCHMARK(BM_Convert50Mb)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Convert50MbInPieces(benchmark::State& state) {
    testing::RealisticSource source(19);
    const std::string code = source.make(50 * 1024 * 1024);
    for (auto _ : state) {
        std::size_t total = 0;
        text::toEditorUtf8Pieces(code, 1 << 20,
                                 [&total](std::string_view piece) { total += piece.size(); });
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_Convert50MbInPieces)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Load50MbIntoEditor(benchmark::State& state) {
    testing::RealisticSource source(19);
    const std::string code = source.make(50 * 1024 * 1024);
    CodeEditor editor;
    editor.resize(900, 700);
    editor.show();
    if (!QTest::qWaitForWindowExposed(&editor)) {
        state.SkipWithError("the editor was not shown");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::string stored = code;  // the text view keeps the string it is given
        state.ResumeTiming();
        editor.setCodeText(std::move(stored));
        editor.repaint();
        state.PauseTiming();
        editor.setCodeText({});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Load50MbIntoEditor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

std::string tenThousandLines() {
    testing::RealisticSource source(7);
    return firstLines(source.make(800000), 10000);
}

// Styling and folding every line, as the editor does for what it shows.
void BM_Colour10000Lines(benchmark::State& state) {
    CodeEditor editor;
    editor.resize(900, 700);
    editor.setCodeText(tenThousandLines());
    for (auto _ : state) {
        editor.SendScintilla(QsciScintilla::SCI_CLEARDOCUMENTSTYLE);
        editor.SendScintilla(QsciScintilla::SCI_COLOURISE, 0UL, -1L);
    }
    state.counters["lines"] = editor.lines();
}
BENCHMARK(BM_Colour10000Lines)->Unit(benchmark::kMillisecond)->UseRealTime();

// The anchor: rendering the same text as the page.
void BM_Render10000Lines(benchmark::State& state) {
    const std::string code = tenThousandLines();
    IdeRenderer renderer;
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer.renderForView(code));
    }
}
BENCHMARK(BM_Render10000Lines)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    PageView::registerScheme();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
