/*
 * Splits a text with git conflict blocks into its two sides. Lines outside any block go to both
 * sides. The lines after an opening marker, up to the base or separator marker, go to ours. The
 * base's lines are dropped, and the lines after the separator, up to the closing marker, go to
 * theirs. An opening marker without both a separator and a closing marker after it makes the whole
 * text count as having no conflict.
 */
#include "sync/merge_conflict.h"

#include <vector>

namespace codelark::sync {

namespace {

struct Line {
    std::string_view text;  // with its line end
    std::string_view body;  // without it
};

// text keeps the line's end so that both sides rebuild the file byte for byte; body drops "\n" and
// then one "\r"; a last line without an end is kept as it is.
std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        Line line{text.substr(start, end - start), text.substr(start, end - start)};
        if (line.body.ends_with('\n')) {
            line.body.remove_suffix(1);
        }
        if (line.body.ends_with('\r')) {
            line.body.remove_suffix(1);
        }
        lines.push_back(line);
        start = end;
    }
    return lines;
}

// How many times `mark` opens the line, when that run is a marker: at least seven, then the
// line's end or a blank and a label.
std::size_t markerLength(std::string_view body, char mark) {
    std::size_t length = 0;
    while (length < body.size() && body[length] == mark) {
        ++length;
    }
    // "<<<<<<< HEAD" gives 7 and "<<<<<<<<" gives 8; "<<<<<<" and "<<<<<<<x" give 0.
    if (length < 7 || (length < body.size() && body[length] != ' ')) {
        return 0;
    }
    return length;
}

bool isMarker(std::string_view body, char mark, std::size_t length, bool labelled) {
    // The line must hold exactly `length` marks: fewer fail the find, and more fail because the
    // next character is a mark, not a blank or the line's end. An unlabelled separator takes
    // nothing after its run.
    if (body.size() < length || body.find_first_not_of(mark) < length) {
        return false;
    }
    if (body.size() == length) {
        return true;
    }
    return labelled && body[length] == ' ';
}

}  // namespace

std::optional<MergeSides> splitMergeConflict(std::string_view text) {
    const std::vector<Line> lines = splitLines(text);
    MergeSides sides;
    bool found = false;
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::size_t length = markerLength(lines[i].body, '<');
        if (length == 0) {
            sides.ours += lines[i].text;
            sides.theirs += lines[i].text;
            ++i;
            continue;
        }
        // A whole block: ours, perhaps the base, then theirs up to the closing marker.
        std::size_t at = i + 1;
        std::string ours;
        while (at < lines.size() && !isMarker(lines[at].body, '|', length, true) &&
               !isMarker(lines[at].body, '=', length, false)) {
            ours += lines[at++].text;
        }
        if (at < lines.size() && isMarker(lines[at].body, '|', length, true)) {
            while (at < lines.size() && !isMarker(lines[at].body, '=', length, false)) {
                ++at;
            }
        }
        if (at == lines.size()) {
            return std::nullopt;
        }
        ++at;
        std::string theirs;
        while (at < lines.size() && !isMarker(lines[at].body, '>', length, true)) {
            theirs += lines[at++].text;
        }
        if (at == lines.size()) {
            return std::nullopt;
        }
        sides.ours += ours;
        sides.theirs += theirs;
        found = true;
        i = at + 1;
    }
    if (!found) {
        return std::nullopt;
    }
    return sides;
}

}  // namespace codelark::sync
