/*
 * Provides the shared encoding helpers for the sync base file. They split lines into tab fields,
 * parse and append numbers and file stamps, and write the header lines. The whole file is written
 * through a temporary that replaces the target in one step. A stamp written while its file may
 * still change gets a change time that can never match, which forces a reread on the next sync.
 */
#include "sync/base_format.h"

#include <fstream>
#include <random>
#include <system_error>

#include "library/file_replace.h"
#include "sync/file_stat.h"

namespace codelark::sync {

std::size_t splitTabs(std::string_view line, BaseFields& fields) {
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        // Checked before storing, so a fourteenth field returns 14 without writing past the array,
        // while exactly 13 fields return 13.
        if (count == kMostFields) {
            return kMostFields + 1;
        }
        // With no tab left, a length of npos takes the rest of the line; an empty line gives one
        // empty field.
        fields[count++] = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
        if (tab == std::string_view::npos) {
            return count;
        }
        start = tab + 1;
    }
}

bool parseStamp(const BaseFields& f, std::size_t at, FileStamp& stamp) {
    return parseNumber(f[at], stamp.size) && parseNumber(f[at + 1], stamp.time) &&
           parseNumber(f[at + 2], stamp.changeTime) && parseNumber(f[at + 3], stamp.inode);
}

void appendNumber(std::string& out, std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void appendHex(std::string& out, std::uint64_t value) {
    char buffer[16];
    // Always 16 lowercase digits, zero-padded from the right end: 255 becomes 00000000000000ff.
    for (int i = 15; i >= 0; --i, value >>= 4) {
        buffer[i] = "0123456789abcdef"[value & 0xF];
    }
    out.append(buffer, sizeof buffer);
}

void appendStamp(std::string& out, const FileStamp& f, std::int64_t now) {
    // A now of 0 turns the check off; with now 1000, a file whose time is 1000 is written with
    // change time -1.
    const bool unsettled = now != 0 && (f.time >= now || f.changeTime >= now);
    appendNumber(out, static_cast<std::int64_t>(f.size));
    out += '\t';
    appendNumber(out, f.time);
    out += '\t';
    appendNumber(out, unsettled ? kUnsettled : f.changeTime);
    out += '\t';
    appendNumber(out, static_cast<std::int64_t>(f.inode));
}

void appendBaseHead(std::string& out, const std::string& folder, std::int64_t memoStamp,
                    const std::optional<RecordFileStamp>& records,
                    const std::vector<FileStamp>& watched, std::int64_t now) {
    out += kBaseHeader;
    out += "\nfolder\t" + folder + "\nstamp\t" + std::to_string(memoStamp) + '\n';
    if (records) {
        out += "records\t" + std::to_string(records->counter) + '\t' +
               std::to_string(records->size) + '\n';
    }
    for (const FileStamp& stamp : watched) {
        out += "watch\t";
        appendStamp(out, stamp, now);
        out += '\t';
        out += stamp.path;
        out += '\n';
    }
}

bool writeBaseFile(const std::filesystem::path& file,
                   const std::function<void(std::string& out, std::int64_t now)>& format) {
    std::filesystem::path temporary = file;
    // A random suffix makes a clash with an existing temporary name unlikely.
    temporary += ".tmp-" + std::to_string(std::random_device{}());
    std::error_code ec;
    return replaceFile(
               file, temporary,
               [&](std::ofstream& out) {
                   // The new, empty file carries the file system's clock of now. A file
                   // whose time is not older may still be edited within the same tick of
                   // that clock and keep its stamp: its stamp is written so that it never
                   // matches, and the next sync reads the file again.
                   std::string bytes;
                   // The temporary file's own time, read after it was created, serves as now.
                   format(bytes, statFile(temporary).time);
                   return static_cast<bool>(
                       out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
               },
               ec) == FileReplace::Done;
}

}  // namespace codelark::sync
