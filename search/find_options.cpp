/*
 * Loads and saves the find window's FindOptions in one section of the settings file, one key per
 * field. Both functions use the same key for each field, so whatever writeFindOptions stores,
 * readFindOptions reads back.
 */
#include "search/find_options.h"

#include "library/settings_file.h"
#include "text/gb_literal.h"

namespace codelark::search {

namespace {

const std::string& section() {
    return GB("查找");
}

// A missing key reads as the default 0, and a stored 3 or -1 also gives 0, so target and mode
// always hold one of the three enum values.
int clampedChoice(const SettingsFile& settings, std::string_view key) {
    const int value = settings.readInteger(section(), key, 0);
    return (value < 0 || value > 2) ? 0 : value;
}

}  // namespace

FindOptions readFindOptions(const SettingsFile& settings) {
    FindOptions o;
    o.target = clampedChoice(settings, GB("查找对象"));
    o.mode = clampedChoice(settings, GB("查找模式"));
    o.searchText = settings.readSetting(section(), GB("查找内容"));
    o.caseSensitive = settings.readTrue(section(), GB("区分大小写"));
    o.exactMatch = settings.readTrue(section(), GB("精确匹配"));
    o.multiline = settings.readTrue(section(), GB("匹配多行"));
    o.globalMatch = settings.readTrue(section(), GB("全局匹配"));
    return o;
}

// Target and mode are stored unchecked; a value outside 0..2 reads back as 0.
void writeFindOptions(SettingsFile& settings, const FindOptions& o) {
    settings.writeInteger(section(), GB("查找对象"), o.target);
    settings.writeInteger(section(), GB("查找模式"), o.mode);
    settings.writeSetting(section(), GB("查找内容"), o.searchText);
    settings.writeBool(section(), GB("区分大小写"), o.caseSensitive);
    settings.writeBool(section(), GB("精确匹配"), o.exactMatch);
    settings.writeBool(section(), GB("匹配多行"), o.multiline);
    settings.writeBool(section(), GB("全局匹配"), o.globalMatch);
}

}  // namespace codelark::search
