#include "index/gram_tokenizer.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <set>

namespace codelark::index {

namespace {

// Where each character starts in a text whose ASCII letters are folded, and the set of grams
// already given out; kept from one text to the next, so that a build allocates nothing per node.
class Grams final {
public:
    /// Gives each distinct gram once; with `firstOnly`, only the first one.
    template <typename Emit>
    int forEach(std::string_view utf8, bool firstOnly, Emit&& emit) {
        split(utf8);
        const std::size_t chars = characters();
        if (chars < 2) {
            return SQLITE_OK;
        }
        prepareSeen(chars - 1);
        for (std::size_t i = 0; i + 1 < chars; ++i) {
            const std::size_t width = widthAt(i);
            if (i + width > chars) {
                break;  // the last character but one starts a trigram: nothing more fits
            }
            const Key key{(static_cast<std::uint64_t>(codes_[i]) << 32) | codes_[i + 1],
                          width == 3 ? codes_[i + 2] : kNoThird};
            if (!firstTime(key)) {
                continue;
            }
            const int rc = emit(gramAt(i, width), static_cast<int>(starts_[i]),
                                static_cast<int>(starts_[i + width]));
            if (rc != SQLITE_OK || firstOnly) {
                return rc;
            }
        }
        return SQLITE_OK;
    }

    void split(std::string_view utf8);
    std::size_t characters() const { return starts_.size() - 1; }
    std::size_t widthAt(std::size_t i) const {
        return codes_[i] >= 0x80 && codes_[i + 1] >= 0x80 ? 2 : 3;
    }
    std::string_view gramAt(std::size_t i, std::size_t width) const {
        return std::string_view(folded_).substr(starts_[i], starts_[i + width] - starts_[i]);
    }

private:
    // No character reads as this number (the longest sequence, four bytes, starts below 0xF8).
    static constexpr std::uint32_t kNoThird = 0xFFFFFFFF;
    struct Key {
        std::uint64_t firstTwo;
        std::uint32_t third;
        bool operator==(const Key&) const = default;
    };

    static std::size_t sequenceLength(std::string_view s, std::size_t at) {
        const auto lead = static_cast<unsigned char>(s[at]);
        const std::size_t length = lead < 0xC0   ? 1
                                   : lead < 0xE0 ? 2
                                   : lead < 0xF0 ? 3
                                   : lead < 0xF8 ? 4
                                                 : 1;
        if (length == 1 || at + length > s.size()) {
            return 1;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(s[at + k]) & 0xC0) != 0x80) {
                return 1;
            }
        }
        return length;
    }

    // An open-addressing set whose slots count as empty unless stamped with this text's round.
    void prepareSeen(std::size_t most) {
        std::size_t capacity = 64;
        while (capacity < 2 * most) {
            capacity *= 2;
        }
        if (capacity > keys_.size()) {
            keys_.assign(capacity, Key{});
            rounds_.assign(capacity, 0);
            round_ = 0;
        }
        mask_ = keys_.size() - 1;
        if (++round_ == 0) {
            std::fill(rounds_.begin(), rounds_.end(), 0);
            round_ = 1;
        }
    }

    bool firstTime(const Key& key) {
        std::uint64_t hash =
            (key.firstTwo ^ (static_cast<std::uint64_t>(key.third) << 17)) * 0x9E3779B97F4A7C15ULL;
        for (std::size_t slot = (hash >> 32) & mask_;; slot = (slot + 1) & mask_) {
            if (rounds_[slot] != round_) {
                rounds_[slot] = round_;
                keys_[slot] = key;
                return true;
            }
            if (keys_[slot] == key) {
                return false;
            }
        }
    }

    std::string folded_;
    std::vector<std::size_t> starts_;
    std::vector<std::uint32_t> codes_;
    std::vector<Key> keys_;
    std::vector<std::uint32_t> rounds_;
    std::uint32_t round_ = 0;
    std::size_t mask_ = 0;
};

// A character's bytes read as one number: the lead byte tells the length, so two different
// characters never read the same.
void Grams::split(std::string_view utf8) {
    folded_.assign(utf8);
    starts_.clear();
    codes_.clear();
    for (std::size_t at = 0; at < folded_.size();) {
        const std::size_t length = sequenceLength(folded_, at);
        std::uint32_t code = 0;
        for (std::size_t k = 0; k < length; ++k) {
            char& c = folded_[at + k];
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
            code = (code << 8) | static_cast<unsigned char>(c);
        }
        starts_.push_back(at);
        codes_.push_back(code);
        at += length;
    }
    starts_.push_back(folded_.size());
}

int create(void*, const char**, int argc, Fts5Tokenizer** out) {
    if (argc != 0) {
        return SQLITE_ERROR;
    }
    *out = reinterpret_cast<Fts5Tokenizer*>(new Grams);
    return SQLITE_OK;
}

void destroy(Fts5Tokenizer* tokenizer) {
    delete reinterpret_cast<Grams*>(tokenizer);
}

int tokenize(Fts5Tokenizer* tokenizer, void* context, int flags, const char* text, int length,
             int (*token)(void*, int, const char*, int, int, int)) {
    if (text == nullptr || length <= 0) {
        return SQLITE_OK;
    }
    // A query's phrases are single grams (gramQuery): a trigram such as "a文件" also holds the
    // bigram "文件", which would make the phrase two tokens.
    const bool firstOnly = (flags & FTS5_TOKENIZE_QUERY) != 0;
    return reinterpret_cast<Grams*>(tokenizer)->forEach(
        std::string_view(text, static_cast<std::size_t>(length)), firstOnly,
        [&](std::string_view gram, int start, int end) {
            return token(context, 0, gram.data(), static_cast<int>(gram.size()), start, end);
        });
}

fts5_api* ftsOf(sqlite3* db) {
    fts5_api* api = nullptr;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &select, nullptr) != SQLITE_OK) {
        return nullptr;
    }
    sqlite3_bind_pointer(select, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
    sqlite3_step(select);
    sqlite3_finalize(select);
    return api;
}

}  // namespace

bool registerGramTokenizer(sqlite3* db) {
    fts5_api* api = db ? ftsOf(db) : nullptr;
    if (api == nullptr || api->iVersion < 2) {
        return false;
    }
    fts5_tokenizer methods{create, destroy, tokenize};
    return api->xCreateTokenizer(api, kGramTokenizer, nullptr, &methods, nullptr) == SQLITE_OK;
}

std::vector<std::string> distinctGrams(std::string_view utf8) {
    Grams grams;
    std::vector<std::string> out;
    grams.forEach(utf8, false, [&](std::string_view gram, int, int) {
        out.emplace_back(gram);
        return SQLITE_OK;
    });
    return out;
}

std::string gramQuery(std::string_view utf8Text, std::size_t mostGrams) {
    Grams grams;
    grams.split(utf8Text);
    const std::size_t chars = grams.characters();
    if (chars < 3 || mostGrams == 0) {
        return {};
    }
    // Grams side by side cover every character; each costs a doclist read, and one that overlaps
    // its neighbours narrows the candidates little more. The last one that fits ends the text.
    const std::size_t last = grams.widthAt(chars - 2) == 2 ? chars - 2 : chars - 3;
    std::set<std::string_view> chosen;
    for (std::size_t at = 0; at < last && chosen.size() + 1 < mostGrams; at += grams.widthAt(at)) {
        chosen.insert(grams.gramAt(at, grams.widthAt(at)));
    }
    chosen.insert(grams.gramAt(last, grams.widthAt(last)));
    std::string query;
    for (const std::string_view gram : chosen) {
        if (!query.empty()) {
            query += " AND ";
        }
        query += '"';
        for (const char c : gram) {
            query += c;
            if (c == '"') {
                query += '"';
            }
        }
        query += '"';
    }
    return query;
}

}  // namespace codelark::index
