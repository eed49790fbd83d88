/*
 * Turns GB18030 node names into UTF-8 file and directory names that every supported system
 * accepts, and keeps siblings from landing on the same file. safeBase cleans one name, and
 * withExtension adds the leaf extension. entryNames groups one directory's results by
 * collisionKey, renames all but one member of each group with the node identifier, and then
 * numbers whatever still collides. isAcceptableEntryName is the looser check for names read back
 * from a listing.
 */
#include "sync/entry_names.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>

#include "text/gb_text.h"

namespace codelark::sync {

namespace {

// Checks single bytes, so only ASCII characters are caught; every byte of a multi-byte UTF-8
// character is 0x80 or above and passes.
bool forbiddenByte(unsigned char c) {
    switch (c) {
        case '<':
        case '>':
        case ':':
        case '"':
        case '/':
        case '\\':
        case '|':
        case '?':
        case '*':
            return true;
        default:
            return c < 0x20 || c == 0x7F;
    }
}

// "CON", "aux", "COM1", "lpt9", also with an extension ("CON.txt") or trailing blanks: names
// Windows keeps for devices.
bool reservedOnWindows(std::string_view utf8) {
    // Only the part before the first dot counts, with trailing blanks dropped: "aux .txt" gives
    // "AUX" and is reserved.
    std::string stem(utf8.substr(0, utf8.find('.')));
    while (!stem.empty() && stem.back() == ' ') {
        stem.pop_back();
    }
    std::string upper = text::asciiUpper(stem);
    static const std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
    if (std::find(kDevices.begin(), kDevices.end(), upper) != kDevices.end()) {
        return true;
    }
    // COM and LPT need exactly one more character: "LPT9" is reserved, "COM10" is not.
    if (upper.size() >= 4 && (upper.starts_with("COM") || upper.starts_with("LPT"))) {
        const std::string_view digit = std::string_view(upper).substr(3);
        // Windows also reserves the superscript digits one to three.
        return (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') || digit == "\xC2\xB9" ||
               digit == "\xC2\xB2" || digit == "\xC2\xB3";
    }
    return false;
}

// Cuts UTF-8 at a character boundary.
std::string cutUtf8(std::string s, std::size_t maxBytes) {
    if (s.size() <= maxBytes) {
        return s;
    }
    std::size_t end = maxBytes;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so that a character cut in half is
    // dropped whole. For example, with a 3-byte character at bytes 149 to 151 and maxBytes 150,
    // end moves from 150 to 149 and 149 bytes remain.
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) {
        --end;
    }
    s.resize(end);
    return s;
}

// The cut comes before the dot and blank fixes, so a trailing dot left by the cut is still
// replaced, and the reserved check sees the final form.
std::string safeBase(std::string_view gbName, bool directory) {
    std::string utf8 = text::toUtf8(gbName);
    for (char& c : utf8) {
        if (forbiddenByte(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    utf8 = cutUtf8(std::move(utf8), kMaxBaseBytes);
    if (!utf8.empty() && utf8.front() == '.') {
        utf8.front() = '_';
    }
    // Every trailing dot or blank is replaced, not just the last: "a. ." becomes "a___".
    for (auto it = utf8.rbegin(); it != utf8.rend() && (*it == '.' || *it == ' '); ++it) {
        *it = '_';
    }
    if (utf8.empty()) {
        utf8 = "_";
    }
    if (reservedOnWindows(utf8)) {
        utf8.insert(0, "_");
    }
    // A directory must not pass for a text file's raw copy.
    if (directory && utf8.ends_with(kRawSuffix)) {
        utf8 += '_';
    }
    return utf8;
}

std::string withExtension(std::string base, bool directory) {
    if (!directory) {
        base += kLeafExtension;
    }
    return base;
}

}  // namespace

// NFKC case folding gives differently cased or composed forms one key, so "Read.E.TXT" and
// "read.e.txt" meet. When ICU cannot give its normaliser or the normalisation fails, only ASCII
// letters are lowered.
std::string collisionKey(std::string_view utf8Entry) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* fold = icu::Normalizer2::getNFKCCasefoldInstance(status);
    const icu::UnicodeString source = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8Entry.data(), static_cast<std::int32_t>(utf8Entry.size())));
    if (U_FAILURE(status) || fold == nullptr) {
        return text::asciiLower(utf8Entry);
    }
    const icu::UnicodeString folded = fold->normalize(source, status);
    if (U_FAILURE(status)) {
        return text::asciiLower(utf8Entry);
    }
    std::string key;
    folded.toUTF8String(key);
    return key;
}

std::vector<std::string> entryNames(const std::vector<EntryRequest>& children) {
    std::vector<std::string> bases(children.size());
    std::vector<std::string> names(children.size());
    std::unordered_map<std::string, std::vector<std::size_t>> groups;
    // Names are grouped by key rather than compared pairwise, so each name is normalised once per
    // pass.
    for (std::size_t i = 0; i < children.size(); ++i) {
        bases[i] = safeBase(children[i].name, children[i].directory);
        names[i] = withExtension(bases[i], children[i].directory);
        std::string key = collisionKey(names[i]);
        groups[std::move(key)].push_back(i);
    }
    bool renamed = false;
    for (auto& [key, members] : groups) {
        if (members.size() < 2) {
            continue;
        }
        // Identifiers compare as strings, with the child index as the tie-break. After sorting,
        // the first member keeps its plain name and each other one becomes base, "~", its
        // identifier and the extension. For example, "X" with identifier "3" beside "x" with "2"
        // becomes "X~3.e.txt".
        std::sort(members.begin(), members.end(), [&](std::size_t a, std::size_t b) {
            return children[a].id != children[b].id ? children[a].id < children[b].id : a < b;
        });
        for (std::size_t m = 1; m < members.size(); ++m) {
            const std::size_t i = members[m];
            names[i] =
                withExtension(cutUtf8(bases[i], kMaxBaseBytes) + "~" + std::string(children[i].id),
                              children[i].directory);
            renamed = true;
        }
    }
    if (!renamed) {
        return names;
    }
    // A name that already ended in "~identifier" may meet a renamed one: number what is left.
    std::map<std::string, int> seen;
    // Walks the children in their order, so the first holder of a key keeps its name. Each later
    // holder gets its identifier and its use count appended, the second becoming base~id~2 plus
    // the extension.
    for (std::size_t i = 0; i < children.size(); ++i) {
        std::string key = collisionKey(names[i]);
        int& uses = seen[key];
        if (uses++ > 0) {
            names[i] = withExtension(
                bases[i] + "~" + std::string(children[i].id) + "~" + std::to_string(uses),
                children[i].directory);
        }
    }
    return names;
}

bool isAcceptableEntryName(std::string_view utf8Entry) {
    // A leading dot rules out "." and ".." as well, and 255 counts UTF-8 bytes. Unlike safeBase,
    // this rejects only control bytes and the two separators, not the other characters Windows
    // forbids.
    if (utf8Entry.empty() || utf8Entry.front() == '.' || utf8Entry.size() > 255) {
        return false;
    }
    for (const char c : utf8Entry) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || c == '/' || c == '\\' || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

}  // namespace codelark::sync
