/*
 * Builds pseudo-random source text from fixed pools of words, all converted to GB18030 once in the
 * constructor. make writes the header lines and six program-set variables, then appends
 * subroutines until the size is reached, adding a block of declarations after every 40th one.
 * Every choice comes from one mt19937 through pick, so the output depends on the seed, the
 * requested size and the order in which pick is called.
 */
#pragma once
// Realistic Easy Language source of any size, as the development environment copies it: a
// program set with its variables, subroutines with parameters, local variables and nested flow
// blocks of statements (calls, quoted texts, comments), data types, DLL commands and constants.
// Deterministic for a seed; GB18030 bytes with CR LF line ends.

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "text/gb_text.h"

namespace codelark::testing {

class RealisticSource final {
public:
    // The pools hold GB18030 bytes, so each pick can be appended as it is.
    explicit RealisticSource(unsigned seed) : random_(seed) {
        for (const char* name : {"计数", "名称", "路径", "文本", "结果", "位置", "长度", "句柄",
                                 "索引", "数据", "临时", "标志", "窗口", "列表项", "缓冲区"}) {
            names_.push_back(text::fromUtf8(name));
        }
        for (const char* type :
             {"整数型", "文本型", "逻辑型", "字节集", "双精度小数型", "长整数型"}) {
            types_.push_back(text::fromUtf8(type));
        }
        for (const char* call :
             {"取文本长度", "子文本替换", "寻找文本", "到文本", "读入文件", "写到文件", "信息框",
              "调试输出", "取数组成员数", "加入成员", "取文本左边", "取文本右边", "删首尾空"}) {
            calls_.push_back(text::fromUtf8(call));
        }
        for (const char* quoted : {"“确定”", "“取消”", "“\\”", "“.txt”", "“文件不存在”",
                                   "“保存成功”", "“”", "“, ”", "“#”", "“请输入名称”"}) {
            quoted_.push_back(text::fromUtf8(quoted));
        }
        for (const char* remark : {"初始化", "检查参数是否有效", "读取配置", "失败时返回假",
                                   "以后再优化", "注意：此处不能为空"}) {
            remarks_.push_back(text::fromUtf8(remark));
        }
    }

    /// About `bytes` bytes of source (it ends at the first whole subroutine past the size).
    std::string make(std::size_t bytes) {
        std::string out;
        // The size is only checked between subroutines, so the output overshoots. The extra 4096
        // bytes are reserved for that overshoot.
        out.reserve(bytes + 4096);
        line(out, ".版本 2");
        line(out, ".支持库 spec");
        line(out, ".支持库 iext2");
        line(out, "");
        line(out, ".程序集 窗口程序集_启动窗口, , , 启动窗口");
        for (int i = 0; i < 6; ++i) {
            out += gb(".程序集变量 ") + "m_" + name() + ", " + type() + "\r\n";
        }
        int counter = 0;
        // A size no larger than the header yields just the header and its six variables, with no
        // subroutine.
        while (out.size() < bytes) {
            subroutine(out, counter++);
            // counter is incremented before the test, so declarations follow the subroutines
            // numbered 39, 79 and so on, and are themselves numbered 40, 80.
            if (counter % 40 == 0) {
                declarations(out, counter);
            }
        }
        return out;
    }

private:
    static std::string gb(const char* utf8) { return text::fromUtf8(utf8); }
    void line(std::string& out, const char* utf8) { out += gb(utf8) + "\r\n"; }
    // Gives a value uniform in 0..bound-1. bound must be at least 1, which the non-empty pools
    // give.
    int pick(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }
    const std::string& name() { return names_[pick(static_cast<int>(names_.size()))]; }
    const std::string& type() { return types_[pick(static_cast<int>(types_.size()))]; }
    const std::string& call() { return calls_[pick(static_cast<int>(calls_.size()))]; }
    const std::string& quoted() { return quoted_[pick(static_cast<int>(quoted_.size()))]; }
    const std::string& remark() { return remarks_[pick(static_cast<int>(remarks_.size()))]; }

    void subroutine(std::string& out, int number) {
        out += "\r\n" + gb(".子程序 _处理") + std::to_string(number) + ", " + type() + ", " +
               (pick(3) == 0 ? gb("公开") : "") + ", " + remark() + "\r\n";
        // Adds 0 to 3 parameters, about half of them marked as optional.
        for (int i = pick(4); i > 0; --i) {
            out += gb(".参数 参_") + name() + ", " + type() + ", " + (pick(2) ? gb("可空") : "") +
                   "\r\n";
        }
        // Adds 0 to 4 local variables, about a quarter of them with a default of "10".
        for (int i = pick(5); i > 0; --i) {
            out += gb(".局部变量 局_") + name() + ", " + type() +
                   (pick(4) == 0 ? ", , \"10\"" : "") + "\r\n";
        }
        out += "\r\n";
        // The body has 8 to 27 top-level statements.
        block(out, 0, 8 + pick(20));
    }

    void block(std::string& out, int depth, int statements) {
        // Indentation is four spaces per nesting depth.
        const std::string indent(static_cast<std::size_t>(depth) * 4, ' ');
        for (int i = 0; i < statements; ++i) {
            const int kind = pick(12);
            // Kinds 0 to 2 open nested blocks only below depth 3, so nesting stops at three
            // levels. At depth 3 those kinds fall through to the plain call assignment.
            if (kind == 0 && depth < 3) {
                out += indent + gb(".如果真 (") + name() + " ＞ " + std::to_string(pick(100)) +
                       ")\r\n";
                block(out, depth + 1, 1 + pick(4));
                out += indent + gb(".如果真结束") + "\r\n";
            } else if (kind == 1 && depth < 3) {
                out += indent + gb(".如果 (") + call() + " (" + name() + ", " + quoted() + ") ＝ " +
                       quoted() + ")\r\n";
                block(out, depth + 1, 1 + pick(3));
                out += indent + gb(".否则") + "\r\n";
                block(out, depth + 1, 1 + pick(3));
                out += indent + gb(".如果结束") + "\r\n";
            } else if (kind == 2 && depth < 3) {
                out += indent + gb(".计次循环首 (") + std::to_string(pick(50)) + ", " + name() +
                       ")\r\n";
                block(out, depth + 1, 1 + pick(4));
                out += indent + gb(".计次循环尾 ()") + "\r\n";
            } else if (kind == 3) {
                out += indent + "' " + remark() + "\r\n";
            } else if (kind == 4) {
                out += indent + name() + " = " + call() + " (" + quoted() + ")  ' " + remark() +
                       "\r\n";
            } else if (kind == 5) {
                out += "\r\n";
            } else {
                out += indent + name() + " = " + call() + " (" + name() + ", " + quoted() + ", " +
                       std::to_string(pick(1000)) + ")\r\n";
            }
        }
    }

    // Writes one data type with 1 to 5 members, one DLL command with 1 to 4 parameters and one
    // constant, all numbered by `number`.
    void declarations(std::string& out, int number) {
        out += gb(".数据类型 类型") + std::to_string(number) + gb(", 公开, ") + remark() + "\r\n";
        for (int i = 1 + pick(5); i > 0; --i) {
            out += gb("    .成员 ") + name() + ", " + type() + ", , , " + remark() + "\r\n";
        }
        out += gb(".DLL命令 接口") + std::to_string(number) + ", " + type() +
               ", \"user32.dll\", \"SendMessageA\", , " + remark() + "\r\n";
        for (int i = 1 + pick(4); i > 0; --i) {
            out +=
                gb("    .参数 ") + name() + ", " + type() + (pick(2) ? gb(", 传址") : "") + "\r\n";
        }
        out += gb(".常量 常量") + std::to_string(number) + ", \"" + std::to_string(pick(999)) +
               "\", , " + remark() + "\r\n";
    }

    std::mt19937 random_;
    std::vector<std::string> names_;
    std::vector<std::string> types_;
    std::vector<std::string> calls_;
    std::vector<std::string> quoted_;
    std::vector<std::string> remarks_;
};

}  // namespace codelark::testing
