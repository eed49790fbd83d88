#pragma once
// The colours of the rendered page, in one place: the page's HTML spells them from here, and the
// text view's code editor colours the same kinds of text with the same colours, so that both tabs
// agree.

#include <cstdint>
#include <string_view>

// As the page spells them (string literals, so that the page's fixed HTML pieces stay literals).
#define CODELARK_PAGE_NAME_COLOUR "#000080"     // names in the declaration tables
#define CODELARK_PAGE_TYPE_COLOUR "#0000FF"     // type names in the declaration tables
#define CODELARK_PAGE_REMARK_COLOUR "#008000"   // remarks, comments, known libraries
#define CODELARK_PAGE_MARK_COLOUR "maroon"      // check marks and the library list
#define CODELARK_PAGE_QUOTE_COLOUR "#008080"    // quoted texts in statements
#define CODELARK_PAGE_KEYWORD_COLOUR "#0000FF"  // flow keywords
#define CODELARK_PAGE_GREEN_HEAD "#E6EDE4"      // subroutine and member table heads
#define CODELARK_PAGE_GREY_HEAD "#F0F0F0"       // program set table heads
#define CODELARK_PAGE_BLUE_HEAD "#D9E3F0"       // local variable table heads

namespace codelark::palette {

/// 0xRRGGBB of a colour as the page spells it ("#RRGGBB" or "maroon").
constexpr std::uint32_t rgb(std::string_view html) {
    if (html == "maroon") {
        return 0x800000;
    }
    std::uint32_t value = 0;
    for (const char c : html.substr(1)) {
        const std::uint32_t digit = c >= '0' && c <= '9' ? static_cast<std::uint32_t>(c - '0')
                                    : c >= 'A' && c <= 'F'
                                        ? static_cast<std::uint32_t>(c - 'A' + 10)
                                        : static_cast<std::uint32_t>(c - 'a' + 10);
        value = value * 16 + digit;
    }
    return value;
}

inline constexpr std::uint32_t kText = 0x000000;
inline constexpr std::uint32_t kPaper = 0xFFFFFF;
inline constexpr std::uint32_t kName = rgb(CODELARK_PAGE_NAME_COLOUR);
inline constexpr std::uint32_t kType = rgb(CODELARK_PAGE_TYPE_COLOUR);
inline constexpr std::uint32_t kRemark = rgb(CODELARK_PAGE_REMARK_COLOUR);
inline constexpr std::uint32_t kMark = rgb(CODELARK_PAGE_MARK_COLOUR);
inline constexpr std::uint32_t kQuote = rgb(CODELARK_PAGE_QUOTE_COLOUR);
inline constexpr std::uint32_t kKeyword = rgb(CODELARK_PAGE_KEYWORD_COLOUR);
inline constexpr std::uint32_t kGreenHead = rgb(CODELARK_PAGE_GREEN_HEAD);
inline constexpr std::uint32_t kGreyHead = rgb(CODELARK_PAGE_GREY_HEAD);
inline constexpr std::uint32_t kBlueHead = rgb(CODELARK_PAGE_BLUE_HEAD);

static_assert(kName == 0x000080 && kMark == 0x800000 && kBlueHead == 0xD9E3F0);

}  // namespace codelark::palette
