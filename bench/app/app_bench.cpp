// The main window's start with an empty library and with 100,000 nodes (every folder expanded;
// CODELARK_BENCH_NODES chooses another size), measured in one run so that their ratio compares
// like with like, and the cost of one typed character in a 10,000-line node: render the text and
// write the page file.
//
// The full library is built once into the temporary directory and reused by later runs (and by
// startup_time.sh).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/code_editor.h"
#include "app/main_window.h"
#include "app/page_view.h"
#include "app/startup/app_session.h"
#include "bench/support/library_size.h"
#include "library/code_library.h"
#include "tests/support/realistic_source.h"
#include "text/gb_literal.h"

namespace {

using namespace codelark;
using namespace codelark::app;
namespace fs = std::filesystem;

constexpr int kTopFolders = 10;
constexpr int kSubFolders = 10;
const int kLeaves = bench::libraryNodes() / (kTopFolders * kSubFolders) - 1;

fs::path benchDir(const std::string& name) {
    return fs::temp_directory_path() / ("codelark-app-bench-" + name);
}

std::string leafCode(int n) {
    return GB(".子程序 取窗口标题_") + std::to_string(n) +
           GB(", 文本型\r\n.局部变量 句柄, 整数型\r\n句柄 ＝ 取窗口句柄 ()\r\n"
              "返回 (“标题”)  ' 取标题\r\n");
}

// Builds the library through CodeLibrary, so that its records carry their links.
fs::path largeLibrary() {
    const fs::path dir = benchDir(std::to_string(bench::libraryNodes()));
    bench::buildOnce(dir, [&dir] {
        RecordStore store;
        TreeModel tree;
        CodeLibrary library(store, tree);
        library.openOrCreateAtStart(dir / "Codelark.edb");
        CodeLibrary::Command command(library);
        int n = 0;
        for (int t = 0; t < kTopFolders; ++t) {
            TreeNode* top = library.addNode(0, GB("父夹") + std::to_string(t), 0);
            const int topIndex = tree.indexOf(top);
            tree.setExpanded(topIndex, true);
            for (int s = 0; s < kSubFolders; ++s) {
                TreeNode* sub =
                    library.addNode(tree.indexOf(top), GB("子夹") + std::to_string(s), 0);
                tree.setExpanded(tree.indexOf(sub), true);
                for (int l = 0; l < kLeaves; ++l, ++n) {
                    library.addNode(tree.indexOf(sub), GB("命令") + std::to_string(n), 2,
                                    leafCode(n));
                }
            }
        }
    });
    return dir;
}

fs::path emptyLibrary() {
    const fs::path dir = benchDir("empty");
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

void startAndShow(benchmark::State& state, const fs::path& dir) {
    int items = 0;
    for (auto _ : state) {
        auto window = std::make_unique<MainWindow>(optionsFor(dir));
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            state.SkipWithError("the window was not shown");
            break;
        }
        QApplication::processEvents();  // the first paint
        state.PauseTiming();
        items = window->session().tree().count();
        window.reset();  // the closing sequence is not part of the start
        state.ResumeTiming();
    }
    state.counters["items"] = items;
}

void BM_StartEmptyLibrary(benchmark::State& state) {
    startAndShow(state, emptyLibrary());
}
BENCHMARK(BM_StartEmptyLibrary)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_StartFullLibrary(benchmark::State& state) {
    startAndShow(state, largeLibrary());
}
BENCHMARK(BM_StartFullLibrary)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// One character typed at the end of a 10,000-line node: the text-changed handling renders the
// whole text and rewrites the page file before the key press returns.
void BM_TypeCharIn10000Lines(benchmark::State& state) {
    const fs::path dir = emptyLibrary();
    auto window = std::make_unique<MainWindow>(optionsFor(dir));
    testing::RealisticSource source(7);
    std::string code = source.make(800000);
    int lines = 0;
    std::size_t cut = 0;
    while (lines < 10000 && (cut = code.find("\r\n", cut)) != std::string::npos) {
        cut += 2;
        ++lines;
    }
    code.resize(cut == std::string::npos ? code.size() : cut);
    window->session().library().addNode(0, "big", 2, code);
    window->session().tree().select(1);
    CodeEditor* editor = window->editor();
    editor->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    const fs::path page = dir / "$ide.Html";
    for (auto _ : state) {
        QTest::keyClick(editor, Qt::Key_A);
    }
    state.counters["lines"] = lines;
    state.counters["page_bytes"] = static_cast<double>(fs::file_size(page));
}
BENCHMARK(BM_TypeCharIn10000Lines)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    PageView::registerScheme();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
