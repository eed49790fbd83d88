/*
 * Checks the file helpers of the text input window against real files in a temporary directory.
 * Reading returns the raw bytes before the first zero byte, and an empty text for a missing file,
 * a directory or a file that starts with zero. Writing replaces the whole content and returns
 * false where no file can be made. parseFileFilter pairs each name with the pattern stored after
 * it.
 */
#include "dialogs/text_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "dialogs/file_chooser.h"
#include "tests/support/gb.h"
#include "tests/support/temp_dir.h"

namespace codelark::dialogs {
namespace {

using testing::gb;
using testing::TempDir;

// Binary mode writes the exact bytes, so zero bytes and CR LF reach the file unchanged.
void writeRaw(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(ReadTextUpToZeroTest, KeepsOnlyTheBytesBeforeTheFirstZero) {
    TempDir dir;
    // The explicit length 8 keeps the embedded zero bytes in the std::string instead of stopping
    // at the first one.
    writeRaw(dir / "a.txt", gb("前半") + std::string("\r\nab\0cd\0", 8));
    EXPECT_EQ(readTextUpToZero(dir / "a.txt"), gb("前半") + "\r\nab");
}

TEST(ReadTextUpToZeroTest, ReadsAWholeFileWithoutZeroAsItIs) {
    TempDir dir;
    const std::string bytes = gb("第一行") + "\r\n\xFF\x80 raw\n";
    writeRaw(dir / "a.txt", bytes);
    EXPECT_EQ(readTextUpToZero(dir / "a.txt"), bytes);
}

TEST(ReadTextUpToZeroTest, UnreadableFileGivesTheEmptyText) {
    TempDir dir;
    EXPECT_EQ(readTextUpToZero(dir / "missing.txt"), "");
    EXPECT_EQ(readTextUpToZero(dir.path()), "");
    writeRaw(dir / "zero.txt", std::string("\0abc", 4));
    EXPECT_EQ(readTextUpToZero(dir / "zero.txt"), "");
}

TEST(WriteTextBytesTest, ReplacesTheContentWithTheBytes) {
    TempDir dir;
    writeRaw(dir / "a.txt", "a much longer earlier content");
    const std::string bytes = gb("备注") + "\r\nx";
    ASSERT_TRUE(writeTextBytes(dir / "a.txt", bytes));
    EXPECT_EQ(readTextUpToZero(dir / "a.txt"), bytes);
    // file_size shows the file was truncated: the shorter text must leave nothing of the 29-byte
    // earlier content behind.
    EXPECT_EQ(std::filesystem::file_size(dir / "a.txt"), bytes.size());
}

TEST(WriteTextBytesTest, FailsWhereNoFileCanBeWritten) {
    TempDir dir;
    EXPECT_FALSE(writeTextBytes(dir / "no-such-folder" / "a.txt", "x"));
    EXPECT_FALSE(writeTextBytes(dir.path(), "x"));
}

TEST(PathTextTest, ChineseFileNameBecomesGbText) {
    EXPECT_EQ(pathText(std::filesystem::path(u8"/tmp/文本.txt")), gb("/tmp/文本.txt"));
}

// Entries are split at |, a name keeps the CR LF stored before it, and a last name without a
// pattern is dropped.
TEST(ParseFileFilterTest, PairsNamesWithPatternsAsStored) {
    const auto entries = parseFileFilter(gb("Win文本(*.txt)|*.txt|\r\n所有文档(*.*)|*.*|"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (FileFilterEntry{gb("Win文本(*.txt)"), "*.txt"}));
    EXPECT_EQ(entries[1], (FileFilterEntry{gb("\r\n所有文档(*.*)"), "*.*"}));
    EXPECT_TRUE(parseFileFilter("").empty());
    EXPECT_EQ(parseFileFilter("a|*.a|b").size(), 1u);
}

}  // namespace
}  // namespace codelark::dialogs
