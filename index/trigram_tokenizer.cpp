/*
 * Implements an SQLite FTS5 tokenizer and a plain helper that share one trigram walker. tokenize
 * hands each text to the Trigrams object owned by its tokenizer instance, which splits the text
 * into characters, folds ASCII letters and emits each distinct three-character run with its byte
 * offsets. registerTrigramTokenizer gets the connection's fts5_api through the "SELECT fts5(?1)"
 * pointer query and registers create, destroy and tokenize under kTrigramTokenizer.
 * distinctTrigrams drives a fresh walker with a collecting callback, so indexed text and queries
 * split the same way.
 */
#include "index/trigram_tokenizer.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>

namespace codelark::index {

namespace {

// Where each character starts in a text whose ASCII letters are folded, and the set of trigrams
// already given out; kept from one text to the next, so that a build allocates nothing per node.
class Trigrams final {
public:
    template <typename Emit>
    int forEach(std::string_view utf8, Emit&& emit) {
        split(utf8);
        // starts_ ends with a sentinel equal to the text length, so it holds one more entry than
        // there are characters; "abcd" gives starts 0,1,2,3,4, four characters and trigrams at i =
        // 0 and 1.
        const std::size_t chars = starts_.size() - 1;
        if (chars < 3) {
            return SQLITE_OK;
        }
        // A text of n characters has at most n - 2 trigrams, which sizes the seen-set.
        prepareSeen(chars - 2);
        for (std::size_t i = 0; i + 2 < chars; ++i) {
            // Each code is at most four bytes, so two of them fill the 64-bit half exactly and the
            // key is unique per character triple.
            const Key key{(static_cast<std::uint64_t>(codes_[i]) << 32) | codes_[i + 1],
                          codes_[i + 2]};
            if (!firstTime(key)) {
                continue;
            }
            // The slice runs from character i's start to character i+3's start, so it holds
            // exactly three characters; folding changes no byte lengths, so these offsets are also
            // valid in the caller's original text.
            const int rc =
                emit(std::string_view(folded_).substr(starts_[i], starts_[i + 3] - starts_[i]),
                     static_cast<int>(starts_[i]), static_cast<int>(starts_[i + 3]));
            if (rc != SQLITE_OK) {
                return rc;
            }
        }
        return SQLITE_OK;
    }

private:
    struct Key {
        std::uint64_t firstTwo;
        std::uint32_t third;
        bool operator==(const Key&) const = default;
    };

    // A lead of 0xC0-0xDF gives 2, 0xE0-0xEF gives 3 and 0xF0-0xF7 gives 4; a continuation byte,
    // 0xF8 and up, a sequence cut off by the text's end, or a bad continuation byte each count as
    // one byte: "\xE4\xB8" at the end gives 1.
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

    // A character's bytes read as one number: the lead byte tells the length, so two different
    // characters never read the same.
    void split(std::string_view utf8) {
        folded_.assign(utf8);
        starts_.clear();
        codes_.clear();
        for (std::size_t at = 0; at < folded_.size();) {
            const std::size_t length = sequenceLength(folded_, at);
            std::uint32_t code = 0;
            for (std::size_t k = 0; k < length; ++k) {
                char& c = folded_[at + k];
                // Only ASCII bytes fall in 'A'..'Z'; lead and continuation bytes are all 0x80 or
                // above, so multibyte characters pass through unchanged.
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

    // An open-addressing set whose slots count as empty unless stamped with this text's round.
    void prepareSeen(std::size_t most) {
        // The capacity is a power of two of at least 64 and at least twice the trigram count, so
        // the table is at most half full and the probe loop always reaches a free slot; for 100
        // trigrams it grows 64, 128, 256.
        std::size_t capacity = 64;
        while (capacity < 2 * most) {
            capacity *= 2;
        }
        // The table only grows; a regrown table has every round at 0, and the restart of round_
        // makes the next round 1.
        if (capacity > keys_.size()) {
            keys_.assign(capacity, Key{});
            rounds_.assign(capacity, 0);
            round_ = 0;
        }
        mask_ = keys_.size() - 1;
        // When the counter wraps back to 0 it would match slots never stamped, so every slot is
        // cleared and counting restarts at 1.
        if (++round_ == 0) {
            std::fill(rounds_.begin(), rounds_.end(), 0);
            round_ = 1;
        }
    }

    bool firstTime(const Key& key) {
        std::uint64_t hash =
            (key.firstTwo ^ (static_cast<std::uint64_t>(key.third) << 17)) * 0x9E3779B97F4A7C15ULL;
        // Linear probing from the high half of the multiplied hash; a slot stamped with an older
        // round is free and is claimed for this key.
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

int create(void*, const char**, int argc, Fts5Tokenizer** out) {
    // Arguments are rejected; each tokenizer instance owns its own Trigrams, which destroy frees.
    if (argc != 0) {
        return SQLITE_ERROR;
    }
    *out = reinterpret_cast<Fts5Tokenizer*>(new Trigrams);
    return SQLITE_OK;
}

void destroy(Fts5Tokenizer* tokenizer) {
    delete reinterpret_cast<Trigrams*>(tokenizer);
}

int tokenize(Fts5Tokenizer* tokenizer, void* context, int, const char* text, int length,
             int (*token)(void*, int, const char*, int, int, int)) {
    // A null or empty text yields no tokens and no error.
    if (text == nullptr || length <= 0) {
        return SQLITE_OK;
    }
    return reinterpret_cast<Trigrams*>(tokenizer)->forEach(
        std::string_view(text, static_cast<std::size_t>(length)),
        [&](std::string_view gram, int start, int end) {
            return token(context, 0, gram.data(), static_cast<int>(gram.size()), start, end);
        });
}

fts5_api* ftsOf(sqlite3* db) {
    // The fts5() SQL function writes its API pointer into the bound "fts5_api_ptr" pointer; when
    // the prepare fails or nothing is written, api stays null.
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

bool registerTrigramTokenizer(sqlite3* db) {
    fts5_api* api = db ? ftsOf(db) : nullptr;
    // A null connection, a missing FTS5 or an API below version 2 all give false.
    if (api == nullptr || api->iVersion < 2) {
        return false;
    }
    fts5_tokenizer methods{create, destroy, tokenize};
    return api->xCreateTokenizer(api, kTrigramTokenizer, nullptr, &methods, nullptr) == SQLITE_OK;
}

std::vector<std::string> distinctTrigrams(std::string_view utf8) {
    // A fresh walker per call, so this shares no state with any registered tokenizer.
    Trigrams trigrams;
    std::vector<std::string> out;
    trigrams.forEach(utf8, [&](std::string_view gram, int, int) {
        out.emplace_back(gram);
        return SQLITE_OK;
    });
    return out;
}

}  // namespace codelark::index
