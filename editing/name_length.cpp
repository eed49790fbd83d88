/*
 * Tells the user when a name is longer than the name field's byte width. nameFieldBytes reads
 * textLength for kFieldName, whose fields are numbered from 1. It gives 0 when that field is
 * missing or not positive, and 0 turns the notice off.
 */
#include "editing/name_length.h"

#include "text/gb_literal.h"
#include "text/gb_text.h"

namespace codelark::editing {

std::size_t nameFieldBytes(const RecordStore& store) {
    const auto& fields = store.fields();
    const auto index = static_cast<std::size_t>(kFieldName - 1);
    return index < fields.size() && fields[index].textLength > 0
               ? static_cast<std::size_t>(fields[index].textLength)
               : 0;
}

std::string nameCutNotice(const RecordStore& store, int cutNames) {
    if (cutNames <= 0) {
        return {};
    }
    const std::string limit = text::fromInteger(static_cast<std::int64_t>(nameFieldBytes(store)));
    if (cutNames == 1) {
        // For example, with a 40-byte limit, one 45-byte name gets this singular wording.
        return GB("名称超过 ") + limit + GB(" 字节，已截短保存。");
    }
    return GB("有 ") + text::fromInteger(cutNames) + GB(" 个名称超过 ") + limit +
           GB(" 字节，已截短保存。");
}

void tellWhenNameIsCut(CommandContext& ws, std::string_view name) {
    const std::size_t limit = nameFieldBytes(ws.store());
    if (limit > 0 && name.size() > limit) {
        ws.status.showMessage(nameCutNotice(ws.store(), 1));
    }
}

}  // namespace codelark::editing
