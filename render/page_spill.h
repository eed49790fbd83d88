#pragma once
// Where the code fragment of a huge page waits while the rest of the page is made: a file the
// caller provides (the command line gives a temporary one), so that a 50 MB source needs tens of
// megabytes of memory instead of the page's hundreds. Moved out up to the end of a tag, so every
// piece handed on later can be converted on its own.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace codelark {

class PageSpill final {
public:
    /// Spill into `file` whenever the fragment passes `bytes`; a null file never spills.
    void use(std::FILE* file, std::size_t bytes);
    bool active() const { return file_ != nullptr; }
    /// Forgets what was spilled (a new load starts).
    void reset() { spilled_ = 0; }
    std::size_t spilled() const { return spilled_; }

    /// Moves all of `fragment` but its last tag (and at least its last `keep` bytes) into the
    /// file when it has grown past the limit; false when the file cannot be written (the fragment
    /// then stays whole in memory).
    bool relieve(std::string& fragment, std::size_t keep);
    /// Hands what was spilled to `sink` in pieces that end at a tag's end; false on a read error.
    bool replay(const std::function<void(std::string_view)>& sink) const;

private:
    std::FILE* file_ = nullptr;
    std::size_t limit_ = 0;
    std::size_t spilled_ = 0;
};

}  // namespace codelark
