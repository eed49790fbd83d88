#include "index/spelling_match.h"

#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace codelark::index {

namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::size_t kShortQuery = 64;  // the query's places fit in one machine word

bool isLetterOrDigit(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

SpellingFinder::SpellingFinder(std::string_view lowerQuery) : query_(lowerQuery) {
    for (std::size_t i = 0; i < query_.size() && i < kShortQuery; ++i) {
        masks_[static_cast<unsigned char>(query_[i])] |= std::uint64_t{1} << i;
    }
}

std::size_t SpellingFinder::findIn(std::string_view buffer, std::size_t from) const {
    if (query_.empty() || from >= buffer.size()) {
        return npos;
    }
    return query_.size() <= kShortQuery ? findShort(buffer, from) : findLong(buffer, from);
}

// Shift-and over the spellings: bit i of `now` says that the query's first i + 1 letters end at
// the present byte, for some choice of readings. A bracket starts every reading from the places
// reached before it and goes on after it from all the places its readings reached.
std::size_t SpellingFinder::findShort(std::string_view buffer, std::size_t from) const {
    const std::uint64_t whole = std::uint64_t{1} << (query_.size() - 1);
    const char* const data = buffer.data();
    std::uint64_t now = 0;
    std::uint64_t beforeBracket = 0;
    std::uint64_t afterReadings = 0;
    for (std::size_t pos = from; pos < buffer.size(); ++pos) {
        if ((now | beforeBracket | afterReadings) == 0) {
            // Nothing under way: a place can begin only at the query's first letter.
            const void* next = std::memchr(data + pos, query_[0], buffer.size() - pos);
            if (next == nullptr) {
                return npos;
            }
            pos = static_cast<std::size_t>(static_cast<const char*>(next) - data);
        }
        const auto c = static_cast<unsigned char>(data[pos]);
        switch (c) {
            case '(':
                beforeBracket = now;
                afterReadings = 0;
                break;
            case '/':
                afterReadings |= now;
                now = beforeBracket;
                break;
            case ')':
                now |= afterReadings;
                beforeBracket = afterReadings = 0;
                break;
            default:
                now = ((now << 1) | 1) & masks_[c];
                if ((now & whole) != 0) {
                    return pos;
                }
                if (!isLetterOrDigit(c)) {
                    beforeBracket = afterReadings = 0;
                }
                break;
        }
    }
    return npos;
}

// The same walk for a query too long for a machine word, one flag per place.
std::size_t SpellingFinder::findLong(std::string_view buffer, std::size_t from) const {
    const std::size_t m = query_.size();
    std::vector<char> now(m, 0);  // now[i]: the query's first i letters end here (i >= 1)
    std::vector<char> beforeBracket(m, 0);
    std::vector<char> afterReadings(m, 0);
    for (std::size_t pos = from; pos < buffer.size(); ++pos) {
        const char c = buffer[pos];
        switch (c) {
            case '(':
                beforeBracket = now;
                afterReadings.assign(m, 0);
                break;
            case '/':
                for (std::size_t i = 0; i < m; ++i) {
                    afterReadings[i] = static_cast<char>(afterReadings[i] | now[i]);
                }
                now = beforeBracket;
                break;
            case ')':
                for (std::size_t i = 0; i < m; ++i) {
                    now[i] = static_cast<char>(now[i] | afterReadings[i]);
                }
                beforeBracket.assign(m, 0);
                afterReadings.assign(m, 0);
                break;
            default:
                if (now[m - 1] != 0 && query_[m - 1] == c) {
                    return pos;
                }
                for (std::size_t i = m - 1; i >= 2; --i) {
                    now[i] = static_cast<char>(now[i - 1] != 0 && query_[i - 1] == c);
                }
                now[1] = static_cast<char>(query_[0] == c);
                if (!isLetterOrDigit(static_cast<unsigned char>(c))) {
                    beforeBracket.assign(m, 0);
                    afterReadings.assign(m, 0);
                }
                break;
        }
    }
    return npos;
}

bool spellingHolds(std::string_view spelling, std::string_view lowerQuery) {
    return SpellingFinder(lowerQuery).findIn(spelling) != npos;
}

namespace {

// A spelling taken apart: a run of letters (one reading), a bracket (its readings) or a byte
// that ends every place (no readings).
struct Unit {
    std::vector<std::string_view> readings;
    std::string_view other;
};

std::vector<Unit> unitsOf(std::string_view spelling) {
    std::vector<Unit> units;
    std::size_t pos = 0;
    while (pos < spelling.size()) {
        const char c = spelling[pos];
        if (c == '(') {
            const std::size_t close = spelling.find(')', pos);
            const std::size_t end = close == npos ? spelling.size() : close;
            Unit unit;
            std::size_t start = pos + 1;
            while (start <= end) {
                const std::size_t slash = std::min(spelling.find('/', start), end);
                unit.readings.push_back(spelling.substr(start, slash - start));
                start = slash + 1;
            }
            units.push_back(std::move(unit));
            pos = end == spelling.size() ? end : end + 1;
        } else if (isLetterOrDigit(static_cast<unsigned char>(c))) {
            std::size_t end = pos;
            while (end < spelling.size() &&
                   isLetterOrDigit(static_cast<unsigned char>(spelling[end]))) {
                ++end;
            }
            units.push_back({{spelling.substr(pos, end - pos)}, {}});
            pos = end;
        } else {
            units.push_back({{}, spelling.substr(pos, 1)});
            ++pos;
        }
    }
    return units;
}

}  // namespace

namespace {

// The reading chosen for each unit: readings that hold `q` where the units hold it, else the
// first of each.
std::vector<std::size_t> choose(const std::vector<Unit>& units, std::string_view q) {
    std::vector<std::size_t> chosen(units.size(), 0);
    const std::size_t m = q.size();
    // reached[k][j]: the query's first j letters (0 < j < m) end where unit k begins, having come
    // from j' letters where unit k - 1 began (0: begun inside it) through its reading r.
    struct From {
        std::size_t letters;
        std::size_t reading;
    };
    std::vector<std::map<std::size_t, From>> reached(units.size() + 1);
    std::optional<std::pair<std::size_t, std::size_t>> end;  // unit and letters at its start
    for (std::size_t k = 0; k < units.size() && m > 0 && !end; ++k) {
        for (std::size_t r = 0; r < units[k].readings.size() && !end; ++r) {
            const std::string_view reading = units[k].readings[r];
            // Every way into the reading: the places under way, and a fresh start at each letter.
            std::vector<std::pair<std::size_t, std::size_t>> starts;  // letters before, offset
            for (const auto& [letters, from] : reached[k]) {
                starts.emplace_back(letters, 0);
            }
            for (std::size_t offset = 0; offset < reading.size(); ++offset) {
                starts.emplace_back(0, offset);
            }
            for (const auto& [before, offset] : starts) {
                std::size_t j = before;
                std::size_t i = offset;
                while (i < reading.size() && j < m && reading[i] == q[j]) {
                    ++i;
                    ++j;
                }
                if (j == m) {
                    chosen[k] = r;
                    end = std::pair{k, before};
                    break;
                }
                if (i == reading.size() && j > 0) {
                    reached[k + 1].try_emplace(j, From{before, r});
                }
            }
        }
    }
    if (end) {
        auto [k, letters] = *end;
        while (letters > 0 && k > 0) {
            const From from = reached[k].at(letters);
            chosen[k - 1] = from.reading;
            letters = from.letters;
            --k;
        }
    }
    return chosen;
}

}  // namespace

std::vector<std::size_t> readingsChosen(std::string_view spelling, std::string_view lowerQuery) {
    return choose(unitsOf(spelling), lowerQuery);
}

std::string spellingChoice(std::string_view spelling, std::string_view lowerQuery) {
    const std::vector<Unit> units = unitsOf(spelling);
    const std::vector<std::size_t> chosen = choose(units, lowerQuery);
    std::string out;
    for (std::size_t k = 0; k < units.size(); ++k) {
        out += units[k].readings.empty() ? units[k].other : units[k].readings[chosen[k]];
    }
    return out;
}

}  // namespace codelark::index
