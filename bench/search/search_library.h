#pragma once
// The library the search benchmarks run on: 100,000 nodes (CODELARK_BENCH_NODES chooses another
// size) of 2 KB generated Easy Language code each in 100 folders, about 200 MB, and the same
// texts as two files (GB18030 and UTF-8) for grep. Built once into the temporary directory and
// reused by later runs (CODELARK_BENCH_SEARCH names another place).

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/support/library_size.h"
#include "library/code_library.h"
#include "text/gb_text.h"

namespace codelark::bench {

namespace fs = std::filesystem;

constexpr int kFolders = 100;
inline const int kLeaves = bench::libraryNodes() / kFolders;
constexpr std::size_t kCodeBytes = 2048;

inline fs::path benchDir() {
    const char* chosen = std::getenv("CODELARK_BENCH_SEARCH");
    return chosen ? fs::path(chosen) : bench::cacheDir("search");
}

// Generated source in the shape the IDE copies: declarations, statements, comments, API calls,
// about half of the bytes in Chinese characters. No number has more than five digits and no
// identifier below contains the searched words.
class SourceGenerator {
public:
    explicit SourceGenerator(unsigned seed) : rng_(seed) {
        const std::string pool =
            "窗口程序集启动按钮被单击取文本长度变量参数返回整数型逻辑真假如果否则循环判断"
            "计次首信息框标题内容数组成员加入删除到大写小写字节集写出读入文件路径句柄消息"
            "发送时钟周期事件编辑框列表选择夹超级链接画板图片组合网络连接数据库记录字段";
        chars_ = splitCharacters(text::fromUtf8(pool));
    }

    std::string code() {
        std::string s = text::fromUtf8(".子程序 ") + name() + text::fromUtf8(", 整数型, 公开\r\n");
        while (s.size() < kCodeBytes) {
            switch (pick(8)) {
                case 0:
                    s += text::fromUtf8(".参数 ") + name() + text::fromUtf8(", 文本型\r\n");
                    break;
                case 1:
                    s += text::fromUtf8(".局部变量 ") + name() + text::fromUtf8(", 整数型\r\n");
                    break;
                case 2:
                    s += name() + text::fromUtf8(" ＝ ") + name() + text::fromUtf8(" ＋ ") +
                         std::to_string(pick(99999)) + "\r\n";
                    break;
                case 3:
                    s += text::fromUtf8("如果真 (") + name() + text::fromUtf8(" ＞ ") +
                         std::to_string(pick(1000)) + ")\r\n";
                    break;
                case 4:
                    s += text::fromUtf8("    信息框 (“") + words(6) + text::fromUtf8("”, 0, )\r\n");
                    break;
                case 5:
                    s += "' " + words(10) + "\r\n";
                    break;
                case 6:
                    s += "    SendMessageA (hWnd, " + std::to_string(pick(1024)) + ", " +
                         std::to_string(pick(65535)) + ", 0)\r\n";
                    break;
                default:
                    s += text::fromUtf8("返回 (") + name() + ")\r\n";
                    break;
            }
        }
        return std::string(text::truncateBytes(s, kCodeBytes));
    }

    std::string name() { return words(2 + pick(3)) + (pick(2) ? std::to_string(pick(100)) : ""); }

private:
    static std::vector<std::string> splitCharacters(const std::string& gb) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < gb.size();) {
            const std::size_t n = text::charLength(gb, i);
            out.push_back(gb.substr(i, n));
            i += n;
        }
        return out;
    }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    std::string words(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            s += chars_[static_cast<std::size_t>(pick(static_cast<int>(chars_.size())))];
        }
        return s;
    }

    std::mt19937 rng_;
    std::vector<std::string> chars_;
};

struct Data {
    std::vector<std::string> codes;  // the texts, also kept in memory for the engine-only runs
    fs::path edb;
    fs::path gbFile;
    fs::path utf8File;
};

inline const Data& data() {
    static const Data d = [] {
        Data out;
        const fs::path dir = benchDir();
        out.edb = dir / "Codelark.edb";
        out.gbFile = dir / "texts.gb18030.txt";
        out.utf8File = dir / "texts.utf8.txt";
        SourceGenerator generator(2024);
        for (int i = 0; i < kFolders * kLeaves; ++i) {
            out.codes.push_back(generator.code());
        }
        RecordStore store;
        TreeModel tree;
        CodeLibrary library(store, tree);
        if (library.openReadOnly(out.edb) && tree.count() == 1 + kFolders * (1 + kLeaves) &&
            fs::exists(out.utf8File)) {
            return out;
        }
        fs::remove_all(dir);
        fs::create_directories(dir);
        library.openOrCreateAtStart(out.edb);
        {
            CodeLibrary::Command command(library);
            for (int f = 0; f < kFolders; ++f) {
                const int folder = tree.indexOf(library.addNode(
                    0, text::fromUtf8("文件夹") + std::to_string(f), 0, std::string()));
                for (int leaf = 0; leaf < kLeaves; ++leaf) {
                    const std::string& code =
                        out.codes[static_cast<std::size_t>(f * kLeaves + leaf)];
                    library.addNode(folder, generator.name(), 2, code);
                }
            }
        }
        std::ofstream gb(out.gbFile, std::ios::binary);
        std::ofstream utf8(out.utf8File, std::ios::binary);
        for (const std::string& code : out.codes) {
            gb << code << "\r\n";
            utf8 << text::toUtf8(code) << "\r\n";
        }
        return out;
    }();
    return d;
}

// A library opened the way the program opens it, with nothing selected.
struct OpenLibrary {
    RecordStore store;
    TreeModel tree;
    CodeLibrary library{store, tree};
    OpenLibrary() {
        library.openReadOnly(data().edb);
        tree.select(-1);
    }
};

}  // namespace codelark::bench
