#include "library/settings_scan.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace codelark {

namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimLeft(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) {
        s.remove_prefix(1);
    }
    return s;
}

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && isBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// A line being read: its first bytes, and what matters about the rest of it.
class LineBuilder final {
public:
    void start(std::uint64_t begin) {
        begin_ = begin;
        length_ = 0;
        head_.clear();
        tailEquals_ = tailBracket_ = false;
        tailText_ = false;
        tailReturns_ = 0;
        overflow_ = false;
        last_ = '\0';
        skipping_ = true;
        sawEquals_ = false;
    }

    void add(const char* bytes, std::size_t count) {
        if (count == 0) {
            return;
        }
        length_ += count;
        last_ = bytes[count - 1];
        const char* const end = bytes + count;
        // Blanks at the start of the line and of a value are not held, so that the bytes held
        // are those a read can return, however many blanks come first.
        while (bytes < end && head_.size() < kSettingsLineHold) {
            if (skipping_) {
                while (bytes < end && isBlank(*bytes)) {
                    ++bytes;
                }
                if (bytes == end) {
                    return;
                }
                skipping_ = false;
            }
            const std::size_t room = kSettingsLineHold - head_.size();
            const char* stop = end - bytes > static_cast<std::ptrdiff_t>(room) ? bytes + room : end;
            if (!sawEquals_ && (head_.empty() ? *bytes : head_.front()) != '[') {
                if (const void* eq =
                        std::memchr(bytes, '=', static_cast<std::size_t>(stop - bytes))) {
                    stop = static_cast<const char*>(eq) + 1;
                    sawEquals_ = true;
                    skipping_ = true;
                }
            }
            head_.append(bytes, stop);
            bytes = stop;
        }
        const auto restCount = static_cast<std::size_t>(end - bytes);
        if (restCount > 0) {
            // Past the bytes held only a few facts count, each looked for until it is known.
            overflow_ = true;
            tailEquals_ = tailEquals_ || std::memchr(bytes, '=', restCount) != nullptr;
            tailBracket_ = tailBracket_ || std::memchr(bytes, ']', restCount) != nullptr;
            if (!tailText_) {
                tailText_ = std::find_if(bytes, end,
                                         [](char c) { return !isBlank(c) && c != '\r'; }) != end;
            }
            for (const char* cr = bytes; !tailText_ && cr < end; ++cr) {
                cr = static_cast<const char*>(
                    std::memchr(cr, '\r', static_cast<std::size_t>(end - cr)));
                if (cr == nullptr) {
                    break;
                }
                ++tailReturns_;
            }
        }
    }

    bool empty() const { return length_ == 0; }

    // The line as the reader takes it; `next` is where the following line starts.
    SettingsLine finish(std::uint64_t next) {
        SettingsLine line;
        line.begin = begin_;
        line.next = next;
        const bool carriageReturn = last_ == '\r';
        line.end = begin_ + length_ - (carriageReturn ? 1 : 0);
        const bool whole = !overflow_;
        std::string_view body(head_);
        if (whole && carriageReturn) {
            body.remove_suffix(1);
        }
        // Whether the line goes on past the bytes held with more than blanks.
        const bool moreAfter = !whole && (tailText_ || tailReturns_ > (carriageReturn ? 1u : 0u));
        body = trimLeft(body);
        if (!body.empty() && body.front() == '[') {
            const std::size_t close = body.find(']');
            if (close != std::string_view::npos) {
                line.kind = SettingsLine::Section;
                line.name = trimRight(trimLeft(body.substr(1, close - 1)));
            } else if (!whole && tailBracket_) {
                line.kind = SettingsLine::Section;
                line.nameTooLong = true;
            }
        } else if (const std::size_t eq = body.find('='); eq != std::string_view::npos) {
            line.kind = SettingsLine::Entry;
            line.name = trimRight(body.substr(0, eq));
            line.value = trimLeft(body.substr(eq + 1));
            if (moreAfter) {
                line.valueCut = true;
            } else {
                line.value = trimRight(line.value);
            }
        } else if (!whole && tailEquals_) {
            line.kind = SettingsLine::Entry;
            line.nameTooLong = true;
            line.valueCut = true;
        }
        return line;
    }

private:
    std::uint64_t begin_ = 0;
    std::uint64_t length_ = 0;
    std::string head_;
    bool tailEquals_ = false;
    bool tailBracket_ = false;
    bool tailText_ = false;        // more than blanks and line ends past the bytes held
    std::size_t tailReturns_ = 0;  // carriage returns past the bytes held
    char last_ = '\0';
    bool overflow_ = false;   // bytes of the line went past the held ones
    bool skipping_ = true;    // blanks are being passed over
    bool sawEquals_ = false;  // the first '=' of an entry is held
};

}  // namespace

bool scanSettingsFile(const std::filesystem::path& path,
                      const std::function<ScanStep(const SettingsLine&)>& visit,
                      SettingsFileShape& shape) {
    shape = {};
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return !ec;
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        return false;
    }
    shape.exists = true;
    std::vector<char> block(kBlockBytes);
    LineBuilder line;
    std::uint64_t offset = 0;  // file offset of block[0]
    bool first = true;
    char lastByte = '\0';
    bool sectionsOnly = false;  // lines that are no section header are passed over
    bool passing = false;       // the line under way is being passed over
    line.start(0);
    for (;;) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (in.bad()) {
            return false;
        }
        if (got == 0) {
            break;
        }
        const char* const data = block.data();
        std::size_t pos = 0;
        if (first) {
            first = false;
            if (got >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
                pos = 3;  // a byte-order mark left by an editor
                line.start(3);
            }
        }
        while (pos < got) {
            if (sectionsOnly && !passing && line.empty()) {
                // A line whose first byte other than a blank is no '[' is no section header.
                std::size_t at = pos;
                while (at < got && isBlank(data[at])) {
                    ++at;
                }
                passing = at < got && data[at] != '[';
            }
            const void* found = std::memchr(data + pos, '\n', got - pos);
            if (found == nullptr) {
                if (!passing) {
                    line.add(data + pos, got - pos);
                }
                pos = got;
                break;
            }
            const auto newline = static_cast<std::size_t>(static_cast<const char*>(found) - data);
            const std::uint64_t next = offset + newline + 1;
            if (!passing) {
                line.add(data + pos, newline - pos);
                const ScanStep step = visit(line.finish(next));
                if (step == ScanStep::Stop) {
                    shape.size = next;
                    return true;
                }
                sectionsOnly = step == ScanStep::NextSection;
            }
            passing = false;
            line.start(next);
            pos = newline + 1;
        }
        offset += got;
        lastByte = data[got - 1];
    }
    shape.size = offset;
    shape.endsOpen = offset > 0 && lastByte != '\n';
    if (!line.empty() && !passing) {
        visit(line.finish(offset));
    }
    return true;
}

}  // namespace codelark
